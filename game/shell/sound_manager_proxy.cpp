/*
 * Gives the proxy one forwarding operation for each operation registered on SoundManager; the live
 * manager is looked up when the operation is called.
 */
#include "game/shell/sound_manager_proxy.h"

#include <cassert>

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "game/shell/sound_manager.h"

namespace tf {

void SoundManagerProxy::describe(ClassBuilder<SoundManagerProxy>& c) {
  const ComponentClass* target = ClassRegistry::global().find(typeid(SoundManager));
  assert(target && "SoundManagerProxy: register SoundManager before its proxy");
  if (!target) return;
  for (const auto& entry : target->operations) {
    // The lambda keeps its own copy of the name, because it runs long after this loop has ended.
    std::string name = entry.first;
    c.op_with(name, [name](SoundManagerProxy& proxy, const OpArg& arg) {
      if (SoundManager* live = SoundManager::Instance()) proxy.runtime().call(*live, name, arg);
    });
  }
}

}  // namespace tf
