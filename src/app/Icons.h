#pragma once
// The pictures of the toolbar and the small buttons, drawn in code so the
// program ships no image files.

#include <QIcon>

enum class IconKind {
    NewImage,
    OpenImage,
    Save,
    SaveAs,
    Clear,
    Library,
    Options,
    Help,
    RotateLeft,
    RotateRight,
    FlipHorizontal,
    FlipVertical,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Shrink,
    MarginLeft,
    MarginTop,
    MarginRight,
    MarginBottom,
    AppIcon,
    ToolPen,
    ToolLine,
    ToolRectangle,
    ToolFilledRectangle,
    ToolInvert,
};

QIcon MakeIcon(IconKind kind);
