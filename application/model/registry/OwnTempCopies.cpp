// The temporary copies this registry wrote, which it alone may delete.
#include <glog/logging.h>

#include "FileUtils.h"
#include "ModelController.h"

namespace Kestrix::PDF {

bool ModelController::removeTempDoc(QUrl copy) {
    if (!copy.isLocalFile() || m_ownTempCopies.erase(copy.toLocalFile()) == 0) {
        LOG(WARNING) << "Not a copy made by the program, left in place: "
                     << copy.toString().toStdString();
        return false;
    }
    Util::FileUtils().removeFile(copy);
    return true;
}

}  // namespace Kestrix::PDF
