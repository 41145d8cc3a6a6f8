#pragma once

namespace Kestrix::PDF::QML {

// Registers the QML, image and translation resources; the linker drops the resource objects of a
// static library unless something calls this. Safe to call more than once.
void InitQmlResources();

// Resource path of the English translation, for the localisation object's translator.
constexpr const char* kEnglishTranslation = ":/translations/folvex_en.qm";

}  // namespace Kestrix::PDF::QML
