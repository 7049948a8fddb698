#include "library/library_run.h"

#include <sched.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "base/save.h"
#include "encode/scan.h"
#include "library/library_encode.h"
#include "render/font_rasterizer.h"

namespace zorvane {

namespace {

// Once the first batch shows how many bytes a character takes, room for the
// whole library is reserved, so the buffer is not copied over and over while
// it grows to hundreds of megabytes.
void ReserveForAll(std::string& out, std::size_t done, std::size_t total)
{
    if (done == 0 || out.empty())
        return;
    const double perChar = static_cast<double>(out.size()) / static_cast<double>(done);
    // Room to spare: later glyph numbers are longer, and a growth at the
    // end would copy everything. Pages never written cost nothing.
    const double want = perChar * static_cast<double>(total) * 1.1 + 65536;
    if (want < static_cast<double>(out.max_size()))
        out.reserve(static_cast<std::size_t>(want));
}

// A slot library's blank record, per character length (1 or 2): a blank
// glyph of the size the characters of that length are drawn in.
struct BlankRecords {
    std::string record[3];
    bool known[3] = {false, false, false};
};

// Notes the blank records of the lengths the batch shows first.
void NoteBlanks(const MonoGlyphTable& batch, const ScanOptions& scan, BlankRecords& blanks)
{
    for (int i = 0; i < batch.count(); ++i) {
        const std::size_t len =
            std::min<std::size_t>(batch.texts[static_cast<std::size_t>(i)].size(), 2);
        if (blanks.known[len])
            continue;
        const MonoBitmap& g = batch.cells[static_cast<std::size_t>(i)].glyph;
        MonoBitmap empty;
        empty.Reset(g.width(), g.height());
        std::vector<std::uint8_t> bytes;
        ScanGlyphInto(empty, scan, bytes);
        blanks.record[len].assign(bytes.begin(), bytes.end());
        blanks.known[len] = true;
    }
}

// Takes the lengths `later` knows and `blanks` does not yet.
void MergeBlanks(const BlankRecords& later, BlankRecords& blanks)
{
    for (std::size_t len = 0; len < 3; ++len)
        if (!blanks.known[len] && later.known[len]) {
            blanks.record[len] = later.record[len];
            blanks.known[len] = true;
        }
}

// The records of the characters in slot order, a blank record in every
// slot without a character. A layout's codes are all of one length, and so
// are its records.
Status PlaceRecords(const std::vector<std::string>& slots, const BlankRecords& blanks,
                    std::string& records)
{
    const auto& blank = blanks.record;
    const auto& known = blanks.known;
    std::size_t len = 0;
    for (const std::string& c : slots) {
        if (c.empty())
            continue;
        const std::size_t n = std::min<std::size_t>(c.size(), 2);
        if (len != 0 && n != len)
            return Status::Fail("a slot library holds characters of one length only");
        len = n;
    }
    if (len == 0 || !known[len])
        return Status::Fail("no character of the table was drawn, so the size of a blank "
                            "record is not known");
    const std::string& empty = blank[len];
    std::string placed;
    placed.reserve(slots.size() * empty.size());
    std::size_t at = 0;
    for (const std::string& c : slots) {
        if (c.empty()) {
            placed += empty;
        } else {
            placed.append(records, at, empty.size());
            at += empty.size();
        }
    }
    if (at != records.size())
        return Status::Fail("the records of the table do not all have one size");
    records = std::move(placed);
    return Status::Ok();
}

std::string BatchText(const std::vector<std::string>& chars, const BatchRange& batch)
{
    std::string chunk;
    for (std::size_t i = batch.begin; i < batch.end; ++i)
        chunk += chars[i];
    return chunk;
}

Status CheckRendered(const MonoGlyphTable& table, const BatchRange& batch)
{
    const std::size_t n = batch.end - batch.begin;
    if (table.texts.size() == n)
        return Status::Ok();
    return Status::Fail("rendering the batch from character " + std::to_string(batch.begin) +
                        " gave " + std::to_string(table.texts.size()) + " glyphs for " +
                        std::to_string(n) + " characters");
}

// A packed table for the run's batches, drawn with the offsets of the
// caller's slots.
std::unique_ptr<MonoGlyphTable> BatchTable(const GlyphTable& like)
{
    auto table = std::make_unique<MonoGlyphTable>();
    for (std::size_t j = 0; j < table->cells.size(); ++j) {
        table->cells[j].xOffset = like.cells[j].xOffset;
        table->cells[j].yOffset = like.cells[j].yOffset;
    }
    return table;
}

// Renders and encodes batches on worker threads, each batch into a buffer of
// its own that the calling thread appends in batch order: the bytes are
// those of one thread. Workers run at most a few batches ahead of the
// appending, so finished batches do not pile up in memory.
class BatchWorkers {
public:
    BatchWorkers(const LibraryRequest& request, const std::vector<std::string>& chars,
                 const std::vector<BatchRange>& batches, const GlyphTable& like,
                 const LibraryHooks& hooks, int jobs)
        : request_(request), chars_(chars), batches_(batches), results_(batches.size()),
          window_(2 * static_cast<std::size_t>(jobs))
    {
        // Made here, on the calling thread, as the hook promises.
        std::vector<BatchRenderer> renderers;
        for (int i = 0; i < jobs; ++i)
            renderers.push_back(hooks.workerRenderer());
        try {
            for (BatchRenderer& r : renderers)
                threads_.emplace_back(&BatchWorkers::Work, this, std::move(r), BatchTable(like));
        } catch (const std::system_error&) {
            // The system gave fewer threads than asked: go on with those.
            if (threads_.empty())
                throw;
        } catch (...) {
            Stop();
            throw;
        }
    }
    ~BatchWorkers() { Stop(); }
    BatchWorkers(const BatchWorkers&) = delete;
    BatchWorkers& operator=(const BatchWorkers&) = delete;

    // Waits for batch k (taken in order 0, 1, ...) and appends its bytes to
    // out and the blank records it shows first to blanks. Rethrows what a
    // worker threw on it.
    Status Append(std::size_t k, std::string& out, BlankRecords& blanks, bool& anyValue)
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return results_[k].ready; });
        Result& r = results_[k];
        if (r.error)
            std::rethrow_exception(r.error);
        if (!r.status)
            return r.status;
        MergeBlanks(r.blanks, blanks);
        anyValue = anyValue || r.anyValue;
        std::string bytes = std::move(r.bytes);
        lock.unlock();
        out.append(bytes);
        bytes.clear();  // keeps its capacity for the next batch
        lock.lock();
        spare_.push_back(std::move(bytes));
        appended_ = k + 1;
        wanted_.notify_all();
        return Status::Ok();
    }

private:
    struct Result {
        bool ready = false;
        Status status;
        std::exception_ptr error;
        std::string bytes;
        BlankRecords blanks;
        bool anyValue = false;
    };

    void Work(BatchRenderer render, std::unique_ptr<MonoGlyphTable> table)
    {
        LibraryData data;  // kept for its encoding; the bytes move in and out
        while (true) {
            std::size_t k;
            std::string bytes;
            {
                std::unique_lock lock(mutex_);
                wanted_.wait(lock, [&] {
                    return stop_ || next_ >= batches_.size() || next_ < appended_ + window_;
                });
                if (stop_ || next_ >= batches_.size())
                    return;
                k = next_++;
                if (!spare_.empty()) {
                    bytes = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            Status status;
            std::exception_ptr error;
            BlankRecords blanks;
            bool anyValue = false;
            try {
                const BatchRange& batch = batches_[k];
                status = render(BatchText(chars_, batch), *table);
                if (status)
                    status = CheckRendered(*table, batch);
                if (status && request_.codeSlots)
                    NoteBlanks(*table, request_.options.scan(), blanks);
                if (status) {
                    data.count = static_cast<std::int64_t>(batch.begin);
                    data.anyValue = false;  // of this batch; data is kept across batches
                    std::string& out = request_.binary ? data.binary : data.text;
                    out = std::move(bytes);
                    EncodeLibraryBatch(*table, request_.options, request_.header, request_.binary,
                                       data);
                    bytes = std::move(out);
                    anyValue = data.anyValue;
                }
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(mutex_);
            results_[k] = {true, std::move(status), error, std::move(bytes), std::move(blanks), anyValue};
            done_.notify_all();
        }
    }

    void Stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wanted_.notify_all();
        for (std::thread& t : threads_)
            if (t.joinable())
                t.join();
        threads_.clear();
    }

    const LibraryRequest& request_;
    const std::vector<std::string>& chars_;
    const std::vector<BatchRange>& batches_;
    std::vector<Result> results_;
    const std::size_t window_;
    std::vector<std::string> spare_;
    std::size_t next_ = 0;      // the next batch a worker takes
    std::size_t appended_ = 0;  // batches the calling thread has appended
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable wanted_;  // workers wait here for work
    std::condition_variable done_;    // the calling thread waits here for a batch
    std::vector<std::thread> threads_;
};

}  // namespace

int DefaultJobCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

Status RenderLibraryBatch(MonoGlyphTable& table, std::string_view chunk, FontSpec& font,
                          const GlyphMargins& margins, const LockedSize* lock,
                          FontRasterizer& rasterizer)
{
    struct NothingKept {
        FontRasterizer& r;
        const bool was = r.KeepGlyphImages(false);
        ~NothingKept() { r.KeepGlyphImages(was); }
    } nothingKept{rasterizer};
    return RenderGlyphs(table, chunk, font, margins, lock, rasterizer);
}

std::function<BatchRenderer()> WorkerRenderers(const FontRasterizer& like, const FontSpec& font,
                                               const GlyphMargins& margins,
                                               const LockedSize* lock)
{
    std::optional<LockedSize> locked;
    if (lock)
        locked = *lock;
    return [&like, font, margins, locked]() -> BatchRenderer {
        std::shared_ptr<FontRasterizer> rasterizer = like.Twin();
        // Each renderer's own FontSpec: RenderGlyphs writes its charset.
        return [rasterizer, spec = font, margins, locked](std::string_view chunk,
                                                          MonoGlyphTable& table) mutable {
            return RenderLibraryBatch(table, chunk, spec, margins, locked ? &*locked : nullptr,
                                      *rasterizer);
        };
    };
}

LibraryOutcome BuildLibrary(const LibraryRequest& request, GlyphTable& table,
                            const LibraryHooks& hooks, LibraryFiles& files)
{
    LibraryOutcome outcome;
    files = {};
    if (!hooks.render) {
        outcome.status = Status::Fail("the library run has no renderer");
        return outcome;
    }
    if (request.codeSlots && !request.binary) {
        outcome.status = Status::Fail("a slot library is binary");
        return outcome;
    }
    Result<std::vector<std::string>> listed = std::vector<std::string>{};
    if (request.codeSlots) {
        for (const std::string& c : *request.codeSlots)
            if (!c.empty())
                listed->push_back(c);
    } else {
        listed = LibraryCharacters(request.text, request.order);
    }
    if (!listed) {
        outcome.status = listed.status();
        return outcome;
    }
    const std::vector<std::string>& chars = *listed;
    const std::size_t total = chars.size();
    outcome.glyphs = total;
    // The text encoders number glyphs in the comment as an int.
    if (total > static_cast<std::size_t>(INT_MAX)) {
        outcome.status = Status::Fail("the library has " + std::to_string(total) +
                                      " characters; at most " + std::to_string(INT_MAX) +
                                      " can be numbered");
        return outcome;
    }

    // Every library glyph is drawn with the first slot's offset.
    for (GlyphSlot& slot : table.cells) {
        slot.xOffset = table.cells[0].xOffset;
        slot.yOffset = table.cells[0].yOffset;
    }

    LibraryData data;
    std::string& out = request.binary ? data.binary : data.text;
    const auto cancelled = [&](std::size_t done) {
        if (!hooks.progress || hooks.progress(done, total))
            return false;
        outcome.cancelled = true;
        return true;
    };
    if (cancelled(0))
        return outcome;
    const GlyphDataOptions& o = request.options;
    const bool framed = !request.binary && o.frame.frameLibrary;
    if (framed)
        out = ParagraphOpening(o);
    const std::vector<BatchRange> batches = CutBatches(chars);
    const int jobs = hooks.workerRenderer
                         ? static_cast<int>(std::min<std::size_t>(
                               static_cast<std::size_t>(std::max(request.jobs, 1)), batches.size()))
                         : 1;
    std::unique_ptr<MonoGlyphTable> batchTable;
    std::unique_ptr<BatchWorkers> workers;
    if (jobs > 1) {
        try {
            workers = std::make_unique<BatchWorkers>(request, chars, batches, table, hooks, jobs);
        } catch (const std::system_error&) {
            // No thread could be started: the calling thread renders alone.
        }
    }
    if (!workers)
        batchTable = BatchTable(table);
    BlankRecords blanks;
    for (std::size_t k = 0; k < batches.size(); ++k) {
        const BatchRange& batch = batches[k];
        if (workers) {
            if (Status s = workers->Append(k, out, blanks, data.anyValue); !s) {
                outcome.status = s;
                return outcome;
            }
        } else {
            if (Status s = hooks.render(BatchText(chars, batch), *batchTable); !s) {
                outcome.status = s;
                return outcome;
            }
            if (Status s = CheckRendered(*batchTable, batch); !s) {
                outcome.status = s;
                return outcome;
            }
            if (request.codeSlots)
                NoteBlanks(*batchTable, o.scan(), blanks);
            EncodeLibraryBatch(*batchTable, o, request.header, request.binary, data);
        }
        if (k == 0)
            ReserveForAll(out, batch.end, total);
        if (cancelled(batch.end))
            return outcome;
    }
    workers.reset();

    if (request.codeSlots) {
        if (Status s = PlaceRecords(*request.codeSlots, blanks, data.binary); !s) {
            outcome.status = s;
            return outcome;
        }
    }
    if (framed)
        out += ParagraphClosing(o, data.anyValue);
    files.data = std::move(out);
    if (request.binary)
        files.data += "\r\n";  // the data file is written as one line
    if (request.index)
        files.index = request.codeSlots ? SlotIndexFile(*request.codeSlots, o.indexcount)
                                    : LibraryIndexFile(chars, request.binary, o.indexcount);
    return outcome;
}

LibraryOutcome RunLibrary(const LibraryRequest& request, const std::string& dataPath,
                          const std::string& indexPath, GlyphTable& table,
                          const LibraryHooks& hooks)
{
    LibraryOutcome outcome;
    try {
        if (dataPath.empty())
            outcome.status = Status::Fail("no file name given for the library");
        else if (request.index && indexPath.empty())
            outcome.status = Status::Fail("no file name given for the index file");
        else if (request.index && SameFile(dataPath, indexPath))
            outcome.status = Status::Fail(indexPath + ": the index file cannot be the data file");
        if (outcome.status.ok()) {
            LibraryFiles files;
            outcome = BuildLibrary(request, table, hooks, files);
            if (outcome.ok()) {
                std::vector<FileToSave> targets{{dataPath, files.data}};
                if (request.index)
                    targets.push_back({indexPath, files.index});
                outcome.status = SaveFiles(targets);
            }
        }
    } catch (const std::bad_alloc&) {
        outcome.status = Status::Fail("not enough memory to build the library");
    }
    // The run is over whatever happened: the caller's own text comes back.
    table.texts.clear();
    if (hooks.finish)
        hooks.finish();
    return outcome;
}

}  // namespace zorvane
