#include "platform/core/log.h"

int main() {
  glimmer::Log::Info("glimmerdown starting");
  return 0;
}
