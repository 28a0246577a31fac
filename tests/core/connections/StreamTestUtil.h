#pragma once
// Helpers of the component-stream tests: trees built by hand and compared by meaning.
#include <string>

#include "core/connections/ComponentStream.h"

// Equal by meaning: integers by value, texts by their characters, identifiers by name (whatever
// tags carried them). why (when given) names the first difference.
bool SameTree(const TStreamComponent& a, const TStreamComponent& b, std::string* why = nullptr);

// A tree that holds a value of every tag.
TStreamComponent EveryTagTree();
