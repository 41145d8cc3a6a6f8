/*
 * Fixed numeric values for the kinds of save and of application error that usage tracking reports.
 */
#pragma once

namespace Kestrix::PDF::Statistics {

enum class SaveType { Save = 0, SaveAs = 1, SaveOnTabClose = 2, SaveAll = 3 };

enum class ErrorType {
    FileNotExists = 0,
    UnsupportedFileType = 1,
    OpenFailed = 2,
    OpenDocumentsLimit = 3,
    PageModelError = 4,
};

}  // namespace Kestrix::PDF::Statistics
