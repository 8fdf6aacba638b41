#pragma once
// A limit on the size of the files this process writes (POSIX only): a write
// beyond it fails the way a full disk does (EFBIG, with SIGXFSZ ignored). The
// limit and the signal's handler are put back when the object goes, even when
// an assertion ends the test early.

#include <sys/resource.h>

#include <csignal>

namespace tarvel {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0) {
            return;
        }
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (m_active) {
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        }
        if (m_previousHandler != SIG_ERR) {
            std::signal(SIGXFSZ, m_previousHandler);
        }
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set.
    bool Active() const { return m_active; }

  private:
    struct rlimit m_saved {};
    void (*m_previousHandler)(int) = SIG_ERR;
    bool m_active = false;
};

}  // namespace tarvel
