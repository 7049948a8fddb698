// Placeholder until the FreeType rasterizer lands: draws nothing.
#include "render/font_rasterizer.h"

namespace zorvane {

struct FontRasterizer::Impl {};

FontRasterizer::FontRasterizer() : impl_(std::make_unique<Impl>()) {}
FontRasterizer::~FontRasterizer() = default;

Status FontRasterizer::DrawChar(Bitmap&, std::string_view, const FontSpec&, int, int)
{
    return Status::Ok();
}

Status FontRasterizer::CheckFace(const FontSpec&) { return Status::Ok(); }

std::vector<std::string> ListFaceNames() { return {}; }

}  // namespace zorvane
