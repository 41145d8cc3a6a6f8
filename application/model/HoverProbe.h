#pragma once

#include <documenthub/IPDFProvider.h>

#include <QObject>
#include <QPoint>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "jobthreads/GuiRelay.h"

namespace Kestrix::PDF {

// Answers the hit tests of pointer movements (links, page objects, form fields) without
// waiting for the engine worker, which may be busy rendering for seconds. A test of the point
// answered last is answered from that; any other point gets the last answer of its kind on the
// same page (or the fallback) while the worker tests it, and `answered` tells when it has.
// Only the newest point of a kind waits behind the one in progress. GUI thread only.
class HoverProbe : public QObject {
    Q_OBJECT
public:
    using Test = std::function<QVariant(Pdfium::IPage&)>;
    // Tells the kinds of tests apart; object tests add the object type to theirs.
    enum Kind : int { Link = -1, FormField = -2, ObjectAt = 0, ObjectFrame = 1000 };

    HoverProbe(std::int64_t documentId, std::shared_ptr<IPDFProvider> provider);
    ~HoverProbe() override;

    // `point` is the whole-number page-space point the test looks at.
    QVariant Ask(int kind, int page, const QPoint& point, const QVariant& fallback, Test test);
    // For clicks, which must act on the point itself: `then` gets the answer for exactly this
    // point, at once when it is the one answered last, otherwise once the worker has tested it.
    void AskThen(int kind, int page, const QPoint& point, const QVariant& fallback, Test test,
                 std::function<void(const QVariant&)> then);
    // For clicks that act on the page (a form field taking the focus): runs `test` on the
    // worker and hands its result to `then`, never from or into the hover answers.
    void RunThen(int page, Test test, std::function<void(const QVariant&)> then);

    // The page's content changed: no answer found before counts any more.
    void Forget();

signals:
    void answered();

private:
    struct Question {
        int page = -1;
        QPoint point;
        QVariant fallback;
        Test test;
        bool operator==(const Question& other) const {
            return page == other.page && point == other.point;
        }
    };
    struct Slot {
        std::optional<Question> last;  // the question answered last
        QVariant answer;
        bool testing = false;
        std::optional<Question> next;
    };

    void submit(int kind, Question question);
    void test(Question question, std::function<void(const QVariant&)> then);
    void onAnswer(int kind, const Question& question, const QVariant& answer, int epoch);

    const std::int64_t m_documentId;
    std::shared_ptr<IPDFProvider> m_provider;
    OwnedRelay m_relay{this};
    std::map<int, Slot> m_slots;
    int m_epoch = 0;  // counts Forget()
};

}  // namespace Kestrix::PDF
