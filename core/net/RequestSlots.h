#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "core/net/NetOperation.h"

// A data layer's request slots, one per kind of call. A new call of a kind
// cancels the one in its slot, and only the newest call of a kind answers:
// the callbacks of a superseded, cancelled or orphaned call change nothing.
class RequestSlots {
public:
    // Takes an accepted reply and says whether it held what the call needs.
    using Reader = std::function<bool(const ServiceReply& reply)>;

    explicit RequestSlots(int count);
    // Calls still on their way keep going (a delete must reach the service)
    // but no longer answer.
    ~RequestSlots();
    RequestSlots(const RequestSlots&) = delete;
    RequestSlots& operator=(const RequestSlots&) = delete;

    // `failure` runs on a non-zero code, a reply `read` refuses or a
    // transport error; a call cancelled here ends silently.
    void start(int kind, const QString& path, const std::optional<QVariantMap>& params, Reader read,
               std::function<void()> failure);
    void cancel(int kind);
    platform::HttpOperationPtr request(int kind) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
