/*
 * Plays a beep as a desktop event sound and falls back to the application's bell. The constructor
 * prepares the context that Play uses and the destructor releases; a null context means that only
 * the bell is left.
 */
#include "event_sounds_qt.h"

#include <QApplication>
#include <string>

#include "application_name.h"

#ifdef TARVEL_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace tarvel {

struct EventSounds::State {
#ifdef TARVEL_HAVE_CANBERRA
    ca_context* context = nullptr;
    bool warningFailed = false;
    bool informationFailed = false;
#endif
};

EventSounds::EventSounds() : m_state(std::make_unique<State>()) {
#ifdef TARVEL_HAVE_CANBERRA
    if (ca_context_create(&m_state->context) != CA_SUCCESS) {
        m_state->context = nullptr;
        return;
    }
    const std::string name = ApplicationName();
    ca_context_change_props(m_state->context, CA_PROP_APPLICATION_NAME, name.c_str(), nullptr);
    if (ca_context_open(m_state->context) != CA_SUCCESS) {
        // A context that failed to open still has to be destroyed here; the null then keeps the
        // destructor from freeing it twice.
        ca_context_destroy(m_state->context);
        m_state->context = nullptr;
    }
#endif
}

EventSounds::~EventSounds() {
#ifdef TARVEL_HAVE_CANBERRA
    if (m_state->context != nullptr) {
        ca_context_destroy(m_state->context);
    }
#endif
}

void EventSounds::Play(BeepType type) {
#ifdef TARVEL_HAVE_CANBERRA
    const bool warning = type == BeepType::Exclamation;
    // A reference, so that setting it below marks this kind alone: a missing warning sound does
    // not stop the information sound.
    bool& failed = warning ? m_state->warningFailed : m_state->informationFailed;
    if (m_state->context != nullptr && !failed) {
        const char* event = warning ? "dialog-warning" : "dialog-information";
        const int result = ca_context_play(m_state->context, 0, CA_PROP_EVENT_ID, event, nullptr);
        // Disabled sounds return without setting the flag, so a later call asks again and can play
        // once they are turned on.
        if (result == CA_SUCCESS || result == CA_ERROR_DISABLED) {
            return;  // played, or the user turned event sounds off
        }
        failed = true;
    }
#else
    static_cast<void>(type);
#endif
    QApplication::beep();
}

}  // namespace tarvel
