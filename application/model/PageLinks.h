#pragma once

#include <documenthub/IPDFProvider.h>

#include <QObject>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <functional>

namespace Kestrix::PDF {

class DocumentContext;

// Links of the document's pages: the pointer's hover test, following a clicked link to its
// destination or address, and the policy of which addresses open only after the user agreed.
class PageLinks : public QObject {
    Q_OBJECT
public:
    explicit PageLinks(DocumentContext& context);

    // Asked on every pointer movement: answered from what the worker found, never waited for.
    bool IsInsideLinkArea(int index, double x, double y);
    // Asks the worker for the link at the point and follows it once the answer is back.
    void HandleLink(int index, double x, double y);
    // What a click on a page does with a link under it.
    void FollowLinkAt(int index, double x, double y);
    // Opens a link the user confirmed after externalLinkConfirmationRequested.
    bool OpenExternalLink(const QString& url);
    // Hands `then` whether a link lies at the page-space point, once the worker has tested it.
    void AskLinkThen(int index, const QPoint& whole, std::function<void(bool)> then);

signals:
    void unknownError();
    void showDestination(int page, double x, double y);
    // A link that may start another program (any but web links and plain mail links): the user
    // decides whether to open it.
    void externalLinkConfirmationRequested(const QString& url);
    // A link that is never opened, with the reason to tell the user.
    void linkRefused(const QString& url, const QString& reason);

private:
    // Follows the link at a point of page space, whatever the zoom is by now.
    void handleLinkAt(int index, const QPoint& point);
    void followLink(int index, const IPDFProvider::DestinationLinkInfo& link);
    // Emits linkRefused and returns true when the link may never open.
    bool refuseLink(const QUrl& url);

    DocumentContext& m_context;
};

}  // namespace Kestrix::PDF
