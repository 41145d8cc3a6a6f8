/*
 * Checks that the signals and error values of AbstractConverter work from outside the library that
 * defines them. A small subclass emits both signals from ConvertFile, and the test receives them
 * through spies and a lambda. The connections are direct, so the results are there when the call
 * returns. A second test pins numbers and names of the error enum.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "kestrix/AbstractConverter.h"

namespace {

using Kestrix::PDF::Converter::AbstractConverter;

// Emits on demand, so the signal bodies exported by the shared library are exercised.
class ScriptedConverter : public AbstractConverter {
    Q_OBJECT
public:
    // Emits success and failure in one call, which a real conversion would not do, so that one run
    // covers both signals.
    bool ConvertFile(Task const& task) override {
        emit Finished(task.source, QStringList{task.destination, QString()});
        emit Failed(task.source, WriteError);
        return false;
    }
    bool CancelConvertation() override { return false; }
    std::map<QString, QStringList> GetSupportedFormats() const override { return {}; }
    bool DoesServiceAvailable() override { return true; }
};

TEST(AbstractConverterTest, SignalsReachPmfConnectionsAndSpies) {
    ScriptedConverter converter;
    QSignalSpy failedSpy(&converter, &AbstractConverter::Failed);
    // Finished is overloaded, so its address is ambiguous until the parameter types are named.
    QSignalSpy listSpy(&converter,
                       qOverload<QString const&, QStringList>(&AbstractConverter::Finished));
    // An invalid spy records nothing, so its later counts would mislead.
    ASSERT_TRUE(failedSpy.isValid());
    ASSERT_TRUE(listSpy.isValid());

    AbstractConverter::ErrorType received{};
    QObject::connect(&converter, &AbstractConverter::Failed,
                     [&](QString const&, AbstractConverter::ErrorType type) { received = type; });

    AbstractConverter::Task task{"png", "/src/a.pdf", "/dst/a.png", {}};
    EXPECT_FALSE(converter.ConvertFile(task));

    EXPECT_EQ(received, AbstractConverter::WriteError);
    ASSERT_EQ(failedSpy.count(), 1);
    EXPECT_EQ(failedSpy.at(0).at(0).toString(), "/src/a.pdf");
    // Reading the enum back from a QVariant also checks that its type is known to Qt's meta-type
    // system.
    EXPECT_EQ(failedSpy.at(0).at(1).value<AbstractConverter::ErrorType>(),
              AbstractConverter::WriteError);
    ASSERT_EQ(listSpy.count(), 1);
    EXPECT_EQ(listSpy.at(0).at(1).toStringList(), (QStringList{"/dst/a.png", QString()}));
}

TEST(AbstractConverterTest, ErrorValuesAreStable) {
    // Inserting or reordering enumerators shifts these values and fails here.
    EXPECT_EQ(AbstractConverter::NetworkError, 1);
    EXPECT_EQ(AbstractConverter::ServiceError, 7);
    EXPECT_STREQ(QMetaEnum::fromType<AbstractConverter::ErrorType>().valueToKey(6),
                 "InvalidOrEncrypted");
}

}  // namespace

#include "AbstractConverterTest.moc"
