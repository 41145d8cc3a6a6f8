// What a shown file dialog lists, as a user sees it, for tests of the dialogs' filters.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QStringList>

// The visible file dialog of the application, or null.
inline QFileDialog* ShownFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The names the dialog lists in its folder and lets the user choose, sorted. The folder is read
// in the background: poll until the expected names show.
inline QStringList ListedFileNames(QFileDialog* dialog) {
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    if (!view || !view->model()) return {};
    QStringList names;
    const QModelIndex folder = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(folder); ++row) {
        const QModelIndex entry = view->model()->index(row, 0, folder);
        if (entry.flags() & Qt::ItemIsEnabled) names << entry.data().toString();
    }
    names.sort();
    return names;
}
