// The main window's part of the font library: staging the character-set
// table copies at start-up and the library run behind txtbutton.

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QRadioButton>

#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "app/Work1.h"
#include "base/save.h"
#include "library/Txt.h"
#include "library/charset_table.h"
#include "library/library_encode.h"
#include "library/library_run.h"
#include "library/txt_files.h"
#include "options/Dialog_opt.h"
#include "options/option_settings.h"

namespace {

QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

QString ProgressText(std::size_t done, std::size_t total)
{
    return QStringLiteral("正在生成字库: 已完成 %1 / %2 个字符").arg(done).arg(total);
}

}  // namespace

void TForm1::StageCharsetTables()
try {
    const std::vector<std::filesystem::path> from = zorvane::TableSearchFolders();
    for (const zorvane::CharsetTable table : zorvane::kAllTables) {
        const zorvane::Status staged =
            zorvane::StageTableCopy(table, from, Form6->tableFolder.toStdString());
        if (!staged)
            showMessage(FromUtf8(staged.message()));
    }
} catch (const std::bad_alloc&) {
    showMessage(QStringLiteral("内存不足:字符集表太大,没有复制。"));
}

void TForm1::txtbuttonClick()
try {
    // The button is hidden in graphics mode: a picture makes no library.
    if (!CharacterMode() || txtmode)
        return;
    Form6->exec();
    const TForm6::FileChoice choice = Form6->SaveDialog1;
    if (choice.fileName.isEmpty())
        return;

    // The dialog refused such a text already; a table never holds one.
    zorvane::Result<std::string> text = Form6->LibraryText();
    if (!text) {
        showError(Form6->RefusedTextMessage());
        return;
    }
    const bool binary = Form6->progbox->isChecked();
    const zorvane::GlyphFileNames names = zorvane::LibraryFileNames(
        choice.fileName.toStdString(),
        choice.filterIndex == 2 ? zorvane::LibraryFilter::AllFiles : zorvane::LibraryFilter::First,
        binary);
    // The fields "生成字模" takes; postfix and the counts stay as the last
    // activation left them. C99 and sdas8051 name the data after its file.
    session.TakeEncodingOptions(Form2->OptionsForGenerate(names.data), Form2->SimpFormatChecked(),
                                Form2->ShortFormatChecked());
    zorvane::LibraryRequest request = session.LibraryRequestFor(
        std::move(*text), {Form6->optbox->isChecked(), Form6->sortradio->isChecked()}, binary,
        Form6->indexbox->isChecked());
    // A table's binary library may have a record at every code of its rows.
    if (request.binary && Form6->tableloaded && Form6->slotbox->isChecked()) {
        auto placed = zorvane::PlaceInSlots(Form6->loadedTable, request.text);
        if (!placed) {
            showError(QStringLiteral("字库没有生成:\n%1").arg(FromUtf8(placed.message())));
            return;
        }
        request.codeSlots = std::move(*placed);
    }

    // Asked before the run, so a long run is not wasted on a "no".
    QStringList existing;
    for (const std::string& path : zorvane::ExistingFiles(zorvane::SaveTargets(names, request.index)))
        existing << QString::fromStdString(path);
    if (!existing.isEmpty() && !Form6->confirmOverwrite(existing))
        return;

    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> progress;
    // Library glyphs go straight into packed batches on every processor,
    // drawn as Edit1Change draws typed text; the panel is left alone.
    zorvane::LibraryHooks hooks = session.LibraryHooksFor(*rasterizer_);
    hooks.render = [this, draw = hooks.render](std::string_view chunk, zorvane::MonoGlyphTable& batch) {
        txtchunk.assign(chunk);
        renderStatus = draw(txtchunk, batch);
        return renderStatus;
    };
    hooks.progress = [&](std::size_t done, std::size_t total) {
        if (!progress && clock.elapsed() >= libraryProgressDelayMs) {
            // The count is at most INT_MAX: longer libraries fail before this.
            progress = std::make_unique<QProgressDialog>(
                QString(), QStringLiteral("取消"), 0, static_cast<int>(total), this);
            progress->setObjectName("libraryprogress");
            progress->setWindowTitle(QStringLiteral("生成字库"));
            // Nothing else may change the window's state while it renders.
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            progress->setAutoClose(false);
            progress->setAutoReset(false);
            progress->setMinimumWidth(320);
            // Placed over the middle of this window at its full size, not
            // wherever the window manager puts a window it has not seen.
            progress->setLabelText(ProgressText(total, total));
            progress->adjustSize();
            progress->move(frameGeometry().center() - progress->rect().center());
            progress->show();
        }
        if (!progress)
            return true;
        progress->setLabelText(ProgressText(done, total));
        progress->setValue(static_cast<int>(done));
        QCoreApplication::processEvents();
        return !progress->wasCanceled();
    };
    hooks.finish = [&] {
        progress.reset();
        txtmode = 0;
        txtchunk.clear();
        Edit1Change();
    };

    txtmode = 1;
    const zorvane::LibraryOutcome outcome =
        zorvane::RunLibrary(request, names.data, names.index, glyphTable, hooks);
    if (!outcome.status)
        showError(QStringLiteral("字库没有生成:\n%1").arg(FromUtf8(outcome.status.message())));
} catch (const std::bad_alloc&) {
    // The run itself reports memory running out; this is the text before it.
    txtmode = 0;
    txtchunk.clear();
    showError(QStringLiteral("内存不足:字库太大,没有生成。"));
    Edit1Change();
}
