// IntroReStarter: the title's walk started again once the scene has started.
#include "content/IntroReStarter.h"

#include "presentation/Intro.h"

namespace quillavo {

void IntroReStarter::Start() {
  if (Intro* walker = intro.get()) walker->ReStart();
}

}  // namespace quillavo
