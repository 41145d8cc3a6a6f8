#pragma once

#include <QString>
#include <QtQml>
#include <functional>
#include <memory>
#include <optional>

namespace Kestrix::PDF::QML {

// Collects QML type registrations while the program loads (from static initialisers of the
// units that define the types) and performs them when main asks, after the application exists.
class QmlTypeRegistrar {
public:
    using RegisterFunction = std::function<void(const QString& uri, int major, int minor)>;

    // One queued registration; queued when the Helper is destroyed, so at the end of the
    // statement that built it. A moved-from Helper queues nothing.
    class Helper {
    public:
        explicit Helper(RegisterFunction function);
        Helper(Helper&& other) noexcept;
        Helper& operator=(Helper&&) = delete;
        Helper(const Helper&) = delete;
        Helper& operator=(const Helper&) = delete;
        ~Helper();

        Helper& SetUri(const QString& uri);
        Helper& SetVersion(int major, int minor);

    private:
        friend class QmlTypeRegistrar;
        RegisterFunction m_function;
        std::optional<QString> m_uri;
        std::optional<int> m_major;
        std::optional<int> m_minor;
        bool m_active = true;
    };

    static QmlTypeRegistrar& GetInstance();

    template <class T>
    Helper AddClass(const char* qmlName) {
        return Helper([qmlName](const QString& uri, int major, int minor) {
            qmlRegisterType<T>(uri.toUtf8().constData(), major, minor, qmlName);
        });
    }

    void SetDefaultUri(const QString& uri);
    void SetDefaultVersion(int major, int minor);
    // Performs every queued registration in queue order; an entry without a function throws
    // std::bad_function_call.
    void RegisterAll();

private:
    QmlTypeRegistrar();
    ~QmlTypeRegistrar();
    void RegisterHelper(Helper&& helper);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::QML
