/*
 * Picks a template by name fragment through SingleMatch, builds it under a parent and renames the
 * copy. The overload that returns one object compares upper-cased names and sets the position; the
 * two that return lists compare names as written and leave the placement to the template. A failed
 * match or build is reported only by the result, so callers have to check it.
 */
#include "game/behaviours/instantiat_helper.h"

#include <cctype>

#include "engine/core/object.h"

namespace tf {
namespace {

std::string upper_case(std::string text) {
  // The inner cast matters: toupper is undefined for the negative values a plain char may hold.
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

}  // namespace

std::string InstantiatHelper::TemplateName(const TemplateRef& tpl) {
  // In "Prefabs/Growgame/Plant_carrot" the last slash is at 16, so the name starts at 17.
  size_t slash = tpl.path.rfind('/');
  return slash == std::string::npos ? tpl.path : tpl.path.substr(slash + 1);
}

const TemplateRef* InstantiatHelper::SingleMatch(const std::vector<TemplateRef>& templates, std::string_view name,
                                                 bool upper) {
  const TemplateRef* found = nullptr;
  for (const TemplateRef& tpl : templates) {
    std::string candidate = TemplateName(tpl);
    if (upper) candidate = upper_case(candidate);
    // An empty fragment is found in every name, so it selects a template only from a list of one.
    if (candidate.find(name) == std::string::npos) continue;
    // The same template listed twice also counts as two matches.
    if (found) return nullptr;  // more than one: the fragment does not say which
    found = &tpl;
  }
  return found;
}

Object* InstantiatHelper::Copy(Runtime& rt, const TemplateRef& tpl, Object* parent) {
  Object* copy = rt.instantiate(tpl, parent);
  if (copy) copy->set_name(TemplateName(tpl));
  return copy;
}

Object* InstantiatHelper::InstantiateExtender(const std::vector<TemplateRef>& templates, Object* parent,
                                              std::string_view name) {
  if (!parent) return nullptr;
  const TemplateRef* tpl = SingleMatch(templates, name, true);
  if (!tpl) return nullptr;
  Runtime& rt = parent->runtime();
  Object* copy = rt.instantiate(*tpl, parent, parent->position());
  if (copy) copy->set_name(TemplateName(*tpl));
  return copy;
}

std::vector<Object*> InstantiatHelper::InstantiateExtender(const std::vector<TemplateRef>& templates, Object* parent,
                                                           std::string_view name, int totalAmount) {
  std::vector<Object*> out;
  // With no parent to ask for its runtime, the current one is used; it can be null, hence the
  // check below.
  Runtime* rt = parent ? &parent->runtime() : Runtime::current();
  const TemplateRef* tpl = SingleMatch(templates, name, false);
  if (!tpl || !rt) return out;
  // An amount of 0 or less gives an empty list, and a copy that fails is left out, so the list can
  // be shorter than asked.
  for (int i = 0; i < totalAmount; ++i)
    if (Object* copy = Copy(*rt, *tpl, parent)) out.push_back(copy);
  return out;
}

std::vector<Object*> InstantiatHelper::InstantiateExtender(const std::vector<TemplateRef>& templates,
                                                           const std::vector<ObjectRef>& parents, std::string_view name,
                                                           int amountPerParent) {
  std::vector<Object*> out;
  const TemplateRef* tpl = SingleMatch(templates, name, false);
  if (!tpl) return out;
  for (const ObjectRef& ref : parents) {
    Object* parent = ref.get();
    if (!parent) continue;
    for (int i = 0; i < amountPerParent; ++i)
      if (Object* copy = Copy(parent->runtime(), *tpl, parent)) out.push_back(copy);
  }
  return out;
}

}  // namespace tf
