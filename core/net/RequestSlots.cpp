/*
 * Runs service calls so that only the newest call of a kind can answer. Starting or cancelling
 * raises the kind's serial; a callback compares the serial it was started with to the present one
 * and returns at once if they differ or the owner is gone.
 */
#include "core/net/RequestSlots.h"

#include <vector>

using namespace platform;

// Apart from the layer, so that a call can end after its layer is gone.
struct RequestSlots::State {
    std::vector<HttpOperationPtr> requests;
    std::vector<quint64> serials;
    bool alive = true;
};

RequestSlots::RequestSlots(int count) : m_state(std::make_shared<State>())
{
    m_state->requests.resize(count);
    m_state->serials.resize(count);
}

RequestSlots::~RequestSlots() { m_state->alive = false; }

void RequestSlots::cancel(int kind)
{
    // Raised before the cancel, so that a failure callback run from inside cancelSlot() is already
    // outdated: call 4 finds 5 and stays silent.
    ++m_state->serials[kind];
    NetOperation::cancelSlot(m_state->requests[kind]);
}

HttpOperationPtr RequestSlots::request(int kind) const { return m_state->requests[kind]; }

void RequestSlots::start(int kind, const QString& path, const std::optional<QVariantMap>& params, Reader read,
                         std::function<void()> failure)
{
    std::shared_ptr<State> state = m_state;
    cancel(kind);
    const quint64 serial = state->serials[kind];
    auto current = [state, kind, serial] { return state->alive && state->serials[kind] == serial; };
    auto fail = [failure] {
        if (failure)
            failure();
    };
    state->requests[kind] = NetOperation::operationStartImmediatelyWithPath(
        path, params,
        [state, kind, current, read, fail](HttpOperation&, const ServiceReply& reply, qint64 code) {
            if (!current())
                return;
            // Emptied before read() runs, so that a new call started from there keeps its slot.
            state->requests[kind].reset();
            if (code != 0 || !read(reply))
                fail();
        },
        [state, kind, current, fail](HttpOperation&, const HttpError&) {
            if (!current())
                return;
            state->requests[kind].reset();
            fail();
        });
}
