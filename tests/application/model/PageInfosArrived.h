#pragma once

#include <QTest>
#include <algorithm>

#include "model/PageTechData.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF::Testing {

// Lets the GUI thread run until the worker has delivered every page's information.
inline bool pageInfosArrived(PagesModel& model) {
    const auto& infos = model.GetPageTechData().GetPagesInfo();
    return QTest::qWaitFor(
        [&] { return std::all_of(infos.begin(), infos.end(), &PagesModel::PageTechData::IsKnown); },
        10000);
}

}  // namespace Kestrix::PDF::Testing
