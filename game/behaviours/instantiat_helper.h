// game/behaviours/instantiat_helper.h — creates scene objects from a set of templates, choosing the
// template by a fragment of its name and naming every copy exactly like its template (no suffix).
// A template's name is its root object's name, which is its file's stem
// ("Prefabs/Growgame/Plant_carrot" is "Plant_carrot").
//
// Exactly one template must match: with none or several, or when the match cannot be built,
// nothing is created (nullptr, or an empty list). The returned objects are valid until the end of
// the frame; keep their ObjectRef beyond it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"

namespace tf {

class InstantiatHelper {
 public:
  /// The name of the template at `tpl`: the last part of its path.
  static std::string TemplateName(const TemplateRef& tpl);

  /// One copy of the template whose upper-cased name contains `name` (the caller upper-cases
  /// `name`; a lower-case `name` with letters matches nothing), as a child of `parent` and placed
  /// exactly on `parent`'s world position. It keeps the template's rotation and scale relative to
  /// `parent`. Without a parent nothing is created.
  static Object* InstantiateExtender(const std::vector<TemplateRef>& templates, Object* parent, std::string_view name);

  /// `totalAmount` copies of the template whose name contains `name` (case-sensitive), children of
  /// `parent` (nullptr: the scene root) at the template's own placement relative to it, in
  /// creation order.
  static std::vector<Object*> InstantiateExtender(const std::vector<TemplateRef>& templates, Object* parent,
                                                  std::string_view name, int totalAmount);

  /// For each parent, in order, `amountPerParent` copies under it as above; the copies of the
  /// first parent come first. A parent that is gone is skipped.
  static std::vector<Object*> InstantiateExtender(const std::vector<TemplateRef>& templates,
                                                  const std::vector<ObjectRef>& parents, std::string_view name,
                                                  int amountPerParent);

 private:
  /// The one template whose name (upper-cased when `upper`) contains `name`, or nullptr.
  static const TemplateRef* SingleMatch(const std::vector<TemplateRef>& templates, std::string_view name, bool upper);
  static Object* Copy(Runtime& rt, const TemplateRef& tpl, Object* parent);
};

}  // namespace tf
