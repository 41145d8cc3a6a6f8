/*
 * Stands in for a document's pages in the view and window tests, which need known pixels and a
 * count of fetches.
 */
#pragma once

#include <QAbstractListModel>
#include <QImage>

namespace Folvex::Test {

// Rows of solid images of one size; counts how often data was asked for.
class ImageListModel : public QAbstractListModel {
public:
    explicit ImageListModel(int rows, QSize imageSize = {100, 50}, QColor colour = Qt::red)
        : m_rows(rows), m_size(imageSize), m_colour(colour) {}

    int rowCount(const QModelIndex& = {}) const override { return m_rows; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Counted before the checks, so a request that gets no image counts too.
        ++fetches;
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        QImage image(m_size, QImage::Format_RGB32);
        image.fill(m_colour);
        return image;
    }
    // Sends the change notice alone; the images stay as they are.
    void Announce(int first, int last) { emit dataChanged(index(first), index(last)); }

    mutable int fetches = 0;

private:
    int m_rows;
    QSize m_size;
    QColor m_colour;
};

}  // namespace Folvex::Test
