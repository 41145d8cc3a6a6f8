#include "model/PageLinks.h"

#include <glog/logging.h>

#include <QDesktopServices>

#include "model/DocumentContext.h"
#include "model/HoverProbe.h"
#include "model/LinkPolicy.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

namespace {

HoverProbe::Test LinkTestAt(const QPoint& whole) {
    return [whole](Pdfium::IPage& page) {
        for (const auto& link : page.GetAnnotations(Pdfium::IAnnotation::Link))
            if (link->ContainsPoint(whole.x(), whole.y())) return true;
        return false;
    };
}

}  // namespace

PageLinks::PageLinks(DocumentContext& context) : m_context(context) {}

// Asked on every pointer movement: answered from what the worker found, never waited for.
bool PageLinks::IsInsideLinkArea(int index, double x, double y) {
    if (!m_context.IsPageIndexValid(index)) return false;
    const QPoint whole = m_context.WholePageSpacePoint(index, x, y);
    return m_context.hoverProbe->Ask(HoverProbe::Link, index, whole, false, LinkTestAt(whole))
        .toBool();
}

// A click may come before any hover answer for its point: the link is followed once the
// worker has found it there.
void PageLinks::FollowLinkAt(int index, double x, double y) {
    if (!m_context.IsPageIndexValid(index)) return;
    // The point is taken in page space now: the view may be zoomed before the answer comes.
    const QPoint whole = m_context.WholePageSpacePoint(index, x, y);
    AskLinkThen(index, whole, [this, index, whole](bool inside) {
        if (inside) handleLinkAt(index, whole);
    });
}

void PageLinks::AskLinkThen(int index, const QPoint& whole, std::function<void(bool)> then) {
    m_context.hoverProbe->AskThen(
        HoverProbe::Link, index, whole, false, LinkTestAt(whole),
        [then = std::move(then)](const QVariant& inside) { then(inside.toBool()); });
}

void PageLinks::HandleLink(int index, double x, double y) {
    if (!m_context.IsPageIndexValid(index)) {
        emit unknownError();
        return;
    }
    handleLinkAt(index, m_context.WholePageSpacePoint(index, x, y));
}

void PageLinks::handleLinkAt(int index, const QPoint& point) {
    if (!m_context.IsPageIndexValid(index)) return;
    BridgeFuture<IPDFProvider::DestinationLinkInfo> link;
    try {
        link = m_context.provider->HandleLink(
            m_context.documentId, static_cast<std::uint32_t>(index), point.x(), point.y());
    } catch (const std::exception& e) {
        LOG(ERROR) << "handleLink failed: " << e.what();
        emit unknownError();
        return;
    }
    ThenOnGui<IPDFProvider::DestinationLinkInfo>(
        std::move(link), m_context.relay,
        [this, index](const IPDFProvider::DestinationLinkInfo& found) { followLink(index, found); },
        [this] { emit unknownError(); });
}

// `index` is the page the link was clicked on; its pages may have changed since.
void PageLinks::followLink(int index, const IPDFProvider::DestinationLinkInfo& link) {
    if (link.page >= 0) {
        VLOG(30) << "Follow link (destination)";
        // The target point belongs to the target page, whose size and turn may differ.
        const int mapper = m_context.IsPageIndexValid(link.page) ? link.page : index;
        if (!m_context.IsPageIndexValid(mapper)) return;
        m_context.AskPageInfo(mapper, [this, link](const IPDFProvider::PageInfo& info) {
            const QPointF target = m_context.TransformerOf(info).PdfToGui(QPointF(link.x, link.y));
            emit showDestination(link.page, target.x(), target.y());
        });
        return;
    }
    if (link.uri.empty()) {
        LOG(WARNING) << "empty link";
        return;
    }
    VLOG(30) << "Follow link (url)";
    const QUrl url(QString::fromLatin1(link.uri.data(), static_cast<int>(link.uri.size())),
                   QUrl::TolerantMode);
    if (OpensWithoutAsking(url)) {
        QDesktopServices::openUrl(url);
        return;
    }
    // A link that would be refused anyway is not put to the user as a question.
    if (refuseLink(url)) return;
    emit externalLinkConfirmationRequested(ResolvedLink(url).toString());
}

bool PageLinks::refuseLink(const QUrl& url) {
    const QString refusal = RefusalOf(url);
    if (refusal.isEmpty()) return false;
    LOG(WARNING) << "Refused to open link " << url.toString().toStdString() << ": "
                 << refusal.toStdString();
    emit linkRefused(url.toString(), refusal);
    return true;
}

bool PageLinks::OpenExternalLink(const QString& url) {
    const QUrl target(url, QUrl::TolerantMode);
    // Checked again: the file may have changed while the user was asked.
    if (refuseLink(target)) return false;
    return QDesktopServices::openUrl(ResolvedLink(target));
}

}  // namespace Kestrix::PDF
