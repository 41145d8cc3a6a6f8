/*
 * Opens a document in rounds: Try sends a request, and its callback reports the result or asks for
 * a password and calls Try again with the answer.
 */
#include "model/PasswordOpening.h"

#include "documenthub/IPDFProvider.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

namespace {

// Held by the callbacks of each round, so it lives until the last one is finished.
struct Attempt {
    std::shared_ptr<IPDFProvider> provider;
    ioPath path;
    std::function<std::optional<std::string>()> ask;
    std::shared_ptr<GuiRelay> relay;
    std::function<void(const PasswordOpening&)> done;
};

void Try(std::shared_ptr<const Attempt> attempt, const std::string& password) {
    ThenOnGui<IPDFProvider::OpenDocInfo>(
        attempt->provider->OpenDocument(attempt->path, password), attempt->relay,
        [attempt, password](const IPDFProvider::OpenDocInfo& opened) {
            // Stops on success, and also on a failure that no password would cure. The password is
            // reported only with an open document.
            if (opened.documentId >= 0 || !opened.passwordRequired) {
                attempt->done({opened.documentId, opened.documentId >= 0 ? password : "", false});
                return;
            }
            // Without an `ask` function, a protected file counts as declined.
            const std::optional<std::string> answer = attempt->ask ? attempt->ask() : std::nullopt;
            if (!answer) {
                attempt->done({-1, {}, true});
                return;
            }
            Try(attempt, *answer);
        },
        [attempt] { attempt->done({}); });
}

}  // namespace

void OpenAskingPassword(std::shared_ptr<IPDFProvider> provider, const ioPath& path,
                        std::function<std::optional<std::string>()> ask,
                        std::shared_ptr<GuiRelay> relay,
                        std::function<void(const PasswordOpening&)> done) {
    Try(std::make_shared<const Attempt>(
            Attempt{std::move(provider), path, std::move(ask), std::move(relay), std::move(done)}),
        {});
}

}  // namespace Kestrix::PDF
