#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

// One image family of the manifest: a glyph drawn at a size in one or more states.
struct ImageFamily {
    QString name;        // resource name, "qrc:/res/<name>_<state>.png"
    QString glyph;       // SVG file name without extension
    QSize size;          // logical size; the @2x twin is twice as large
    QStringList states;  // empty: a single image "<name>.png" drawn in the SVG's own colours
    QString palette;     // colours per state for recoloured glyphs
};

// Manifest lines: "name width height states [palette=NAME] [glyph=FILE]", '#' starts a comment.
// states: "single", "button" (normal hover pressed disabled), "button+active", "scroll"
// (normal hover pressed) or an explicit comma-separated list.
QVector<ImageFamily> ParseManifest(const QString& text, QString* error);

// Colour of a state in a palette ("light" for dark backgrounds, "dark" for light ones); invalid
// for "own", whose images keep the glyph's colours.
QColor StateColor(const QString& palette, const QString& state);
