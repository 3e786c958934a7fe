#include "Platform/AvahiServiceBrowser.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <map>

namespace veldrin {

namespace {

constexpr const char* kService = "org.freedesktop.Avahi";
constexpr const char* kServer = "org.freedesktop.Avahi.Server";
constexpr const char* kBrowser = "org.freedesktop.Avahi.ServiceBrowser";
constexpr int kUnspecified = -1;  // any interface, any protocol

// "key=value" entries of a TXT record; an entry without "=" is a key with an empty value.
std::map<std::string, std::string> decodeTxt(const QVariant& value) {
    std::map<std::string, std::string> txt;
    QList<QByteArray> entries;
    if (value.canConvert<QDBusArgument>()) {
        value.value<QDBusArgument>() >> entries;
    } else {
        entries = value.value<QList<QByteArray>>();
    }
    for (const QByteArray& entry : entries) {
        const auto equals = entry.indexOf('=');
        if (equals < 0) {
            txt[entry.toStdString()] = "";
        } else {
            txt[entry.left(equals).toStdString()] = entry.mid(equals + 1).toStdString();
        }
    }
    return txt;
}

}  // namespace

class AvahiBrowse : public QObject, public ServiceBrowse {
    Q_OBJECT
  public:
    AvahiBrowse(QDBusConnection connection, const std::string& type);
    ~AvahiBrowse() override;

  public slots:
    void itemNew(const QDBusMessage& message);
    void itemRemove(const QDBusMessage& message);
    void failure(const QDBusMessage& message);

  private:
    void subscribe(const char* member, const char* slot, bool connect);
    void resolve(const QList<QVariant>& item);
    static std::string keyOf(const QList<QVariant>& item);
    void fail(TransportError error);
    bool isOurs(const QDBusMessage& message) const { return message.path() == path_; }

    QDBusConnection connection_;
    std::string type_;
    QString path_;  // Avahi's browser object, once made
    std::map<std::string, ServiceInstance> services_;
    std::map<std::string, int> sightings_;  // one per interface and protocol reporting it
    bool failed_ = false;
};

AvahiBrowse::AvahiBrowse(QDBusConnection connection, const std::string& type)
    : connection_(std::move(connection)), type_(type) {
    // Subscribed before the browser exists, so no early item is missed; items are matched to
    // this browse by path.
    subscribe("ItemNew", SLOT(itemNew(QDBusMessage)), true);
    subscribe("ItemRemove", SLOT(itemRemove(QDBusMessage)), true);
    subscribe("Failure", SLOT(failure(QDBusMessage)), true);

    QDBusMessage create =
        QDBusMessage::createMethodCall(kService, "/", kServer, "ServiceBrowserNew");
    create << kUnspecified << kUnspecified << QString::fromStdString(type) << QString() << 0u;
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(create), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            fail({TransportError::Kind::notAvailable,
                  "Service browsing is not available: no Avahi daemon answers (" +
                      reply.error().message().toStdString() + ")."});
            return;
        }
        path_ = reply.value().path();
    });
}

AvahiBrowse::~AvahiBrowse() {
    subscribe("ItemNew", SLOT(itemNew(QDBusMessage)), false);
    subscribe("ItemRemove", SLOT(itemRemove(QDBusMessage)), false);
    subscribe("Failure", SLOT(failure(QDBusMessage)), false);
    if (!path_.isEmpty()) {
        connection_.asyncCall(QDBusMessage::createMethodCall(kService, path_, kBrowser, "Free"));
    }
}

void AvahiBrowse::subscribe(const char* member, const char* slot, bool connect) {
    if (connect) {
        connection_.connect(kService, {}, kBrowser, member, this, slot);
    } else {
        connection_.disconnect(kService, {}, kBrowser, member, this, slot);
    }
}

std::string AvahiBrowse::keyOf(const QList<QVariant>& item) {
    // (interface, protocol, name, type, domain, flags): one service is its name, type and domain.
    return item[2].toString().toStdString() + "\n" + item[3].toString().toStdString() + "\n" +
           item[4].toString().toStdString();
}

void AvahiBrowse::itemNew(const QDBusMessage& message) {
    const QList<QVariant> item = message.arguments();
    if (failed_ || !isOurs(message) || item.size() < 5) return;
    if (++sightings_[keyOf(item)] == 1) resolve(item);
}

void AvahiBrowse::resolve(const QList<QVariant>& item) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, "/", kServer, "ResolveService");
    call << item[0] << item[1] << item[2] << item[3] << item[4] << kUnspecified << 0u;
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
    const std::string key = keyOf(item);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, key] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        const QList<QVariant> values = reply.arguments();
        // (interface, protocol, name, type, domain, host, aprotocol, address, port, txt, flags)
        if (reply.type() != QDBusMessage::ReplyMessage || values.size() < 10) return;
        if (sightings_.find(key) == sightings_.end()) return;  // gone while resolving
        ServiceInstance instance;
        instance.name = values[2].toString().toStdString();
        instance.type = values[3].toString().toStdString();
        instance.domain = values[4].toString().toStdString();
        instance.host = values[5].toString().toStdString();
        instance.address = values[7].toString().toStdString();
        instance.port = values[8].toInt();
        instance.txt = decodeTxt(values[9]);
        services_[key] = instance;
        found(instance);
    });
}

void AvahiBrowse::itemRemove(const QDBusMessage& message) {
    const QList<QVariant> item = message.arguments();
    if (failed_ || !isOurs(message) || item.size() < 5) return;
    const std::string key = keyOf(item);
    auto seen = sightings_.find(key);
    if (seen == sightings_.end() || --seen->second > 0) return;
    sightings_.erase(seen);
    auto known = services_.find(key);
    if (known == services_.end()) return;
    const ServiceInstance instance = known->second;
    services_.erase(known);
    lost(instance);
}

void AvahiBrowse::failure(const QDBusMessage& message) {
    if (!isOurs(message)) return;
    const auto arguments = message.arguments();
    const std::string reason =
        arguments.isEmpty() ? "unknown" : arguments[0].toString().toStdString();
    fail({TransportError::Kind::failed, "Service browsing failed (" + reason + ")."});
}

void AvahiBrowse::fail(TransportError error) {
    if (failed_) return;
    failed_ = true;
    failed(error);
}

std::unique_ptr<ServiceBrowse> AvahiServiceBrowser::browse(const std::string& type) {
    return std::make_unique<AvahiBrowse>(connection_, type);
}

}  // namespace veldrin

#include "AvahiServiceBrowser.moc"
