// The temporary copies this registry wrote, which it alone may delete.
#include "FileUtils.h"
#include "ModelController.h"

namespace Kestrix::PDF {

bool ModelController::removeTempDoc(QUrl copy) {
    if (!copy.isLocalFile() || m_ownTempCopies.erase(copy.toLocalFile()) == 0) return false;
    Util::FileUtils().removeFile(copy);
    return true;
}

}  // namespace Kestrix::PDF
