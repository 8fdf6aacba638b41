#pragma once

namespace tarvel {
// The application object: runs the main dialog modally as the program's main
// window; the program ends when the dialog closes.

class Services;

class CtarvelApp {
  public:
    explicit CtarvelApp(Services& services) : m_services(services) {}

    // Runs the main dialog; returns false, as there is nothing to run after it.
    bool InitInstance();

  private:
    Services& m_services;
};

}  // namespace tarvel
