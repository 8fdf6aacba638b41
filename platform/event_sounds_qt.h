#pragma once
// The services' beeps: the desktop's event sounds through libcanberra when
// built with it ("dialog-warning" for the exclamation beep,
// "dialog-information" for the asterisk beep), else QApplication::beep().
// The libcanberra context is opened once, when the sounds are made; playing is
// asynchronous. An event that cannot be played (no sound system, no such
// sound in the theme) rings the window system's bell instead, and is not tried
// again, so a silent machine is asked only once. Event sounds that the user
// turned off stay silent.

#include <memory>

#include "services.h"

namespace tarvel {

class EventSounds {
  public:
    EventSounds();
    ~EventSounds();
    EventSounds(const EventSounds&) = delete;
    EventSounds& operator=(const EventSounds&) = delete;

    void Play(BeepType type);

  private:
    struct State;  // the libcanberra context and the events that failed
    std::unique_ptr<State> m_state;
};

}  // namespace tarvel
