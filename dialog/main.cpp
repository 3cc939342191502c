#include <cstdio>

int main() {
  std::fputs("\n\n*** One, Two, or Three Stage TRINOMIAL Acceptance ***", stdout);
  return 0;
}
