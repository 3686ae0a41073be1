#include "BackgroundWork.h"

#include <sys/resource.h>
#include <unistd.h>

namespace Platform {

namespace {

// Niceness 10: below the conversions' encoders, which run five steps below the program.
void yieldToConversions() {
  thread_local bool lowered = false;
  if (lowered) return;
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
  lowered = true;
}

}  // namespace

BackgroundWork::BackgroundWork(int maxThreads) { m_pool.setMaxThreadCount(maxThreads); }

BackgroundWork::~BackgroundWork() {
  m_stopping = true;
  m_pool.clear();
  m_pool.waitForDone();
}

void BackgroundWork::start(std::function<void()> work) {
  m_pool.start([work = std::move(work)] {
    yieldToConversions();
    work();
  });
}

void BackgroundWork::waitForDone() {
  m_pool.clear();
  m_pool.waitForDone();
}

}  // namespace Platform
