#pragma once

#include <QString>
#include <QTemporaryDir>

// The documents the view benchmarks open, written once per run into a temporary folder.
struct BenchDocuments {
    BenchDocuments();

    QTemporaryDir folder;
    QString mixed;  // 60 pages of text in three fonts with a photo-like picture on each
    QString heavy;  // one page that takes seconds to draw
};
