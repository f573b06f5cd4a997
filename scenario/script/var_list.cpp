/*
 * Implements the engine's node lists on zero-filled heap blocks: each node owns its value block,
 * and a '*' node owns its nested list. Lists registered with VarListKeepIndex get a ListIndex
 * mapping each name to its first node and remembering the tail, so finding and appending need no
 * walk. Appending updates the index in place. Removal marks it stale when the removed node is one
 * the index remembers, and popping or freeing marks it stale outright. Any index whose recorded
 * head no longer matches the list is rebuilt on its next use.
 */
#include "scenario/script/var_list.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scenario/script/sjis_chars.h"

namespace {

// Zero-filled like every block of the lists.
void* NewBlock(size_t size) { return std::calloc(1, size); }

void* NewTextBlock(size_t prefix, const void* header, const void* text) {
  const char* s = text ? static_cast<const char*>(text) : "";
  size_t len = std::strlen(s);
  // The + 3 covers the terminator and two zeroed spare bytes after the text; "ab" without a prefix
  // takes 5 bytes.
  char* block = static_cast<char*>(NewBlock(prefix + len + 3));
  if (!block) return nullptr;
  if (header && prefix) std::memcpy(block, header, prefix);
  std::memcpy(block + prefix, s, len + 1);
  return block;
}

void* NewCell(const void* value) {
  // Four bytes hold either an int32 or a float; with no value the cell stays zero.
  void* cell = NewBlock(4);
  if (cell && value) std::memcpy(cell, value, 4);
  return cell;
}

// The index of one list: the first node of each name, and the tail. It is
// rebuilt from the list when marked stale or when the head it saw has changed
// (a list put in place by assignment).
struct ListIndex {
  CVarNode* const* list;
  CVarNode* head = nullptr;
  CVarNode* tail = nullptr;
  bool fresh = false;
  // Keys view the nodes' own name arrays, so a freed node's key must not be looked up before the
  // index is rebuilt.
  std::unordered_map<std::string_view, CVarNode*> first{};

  void Sync() {
    // Rebuilt only when marked stale or when *list is no longer the head it recorded.
    if (fresh && head == *list) return;
    first.clear();
    head = *list;
    tail = nullptr;
    for (CVarNode* node = head; node; node = node->m_pNext) {
      // emplace keeps the earliest node of a repeated name, matching VarListFind's first-from-head
      // rule.
      first.emplace(node->m_szName, node);
      tail = node;
    }
    fresh = true;
  }
};

std::vector<ListIndex>& Indexes() {
  static std::vector<ListIndex> s_Indexes;
  return s_Indexes;
}

ListIndex* IndexOf(CVarNode* const* head) {
  for (ListIndex& index : Indexes())
    if (index.list == head) return &index;
  return nullptr;
}

void MarkStale(CVarNode* const* head) {
  if (ListIndex* index = IndexOf(head)) index->fresh = false;
}

void FreeNode(CVarNode* node) {
  // A '*' node frees its nested list recursively; any other type frees its value block, which is
  // null for unknown codes.
  if (node->m_nType == VT_LIST)
    VarListFree(&node->m_pList);
  else
    std::free(node->m_pValue);
  std::free(node);
}

}  // namespace

CVarNode* VarListAppend(const char* name, CVarNode** head, uint8_t type, const void* value,
                        const void* header) {
  auto* node = static_cast<CVarNode*>(NewBlock(sizeof(CVarNode)));
  if (!node) return nullptr;
  SjisCopy(node->m_szName, kVarNameSize, name ? name : "");
  node->m_nType = type;
  switch (type) {
    case VT_FLOAT:
    case VT_INT: node->m_pValue = NewCell(value); break;
    case VT_STRING: node->m_pValue = NewTextBlock(0, nullptr, value); break;
    case VT_BACKLOG: node->m_pValue = NewTextBlock(kBacklogHeaderSize, header, value); break;
    default: break;
  }
  bool needs_block = type == VT_FLOAT || type == VT_INT || type == VT_STRING || type == VT_BACKLOG;
  // A failed value allocation frees the node, so the caller gets null and the list is unchanged.
  if (needs_block && !node->m_pValue) {
    std::free(node);
    return nullptr;
  }
  ListIndex* index = IndexOf(head);
  // Synced first so that the tail read below is current.
  if (index) index->Sync();
  if (!*head) {
    *head = node;
  } else {
    CVarNode* tail = index ? index->tail : VarListTail(*head);
    tail->m_pNext = node;
    node->m_pPrev = tail;
  }
  if (index) {
    index->head = *head;
    index->tail = node;
    // emplace does nothing when the name is present, so a later duplicate is never what a find
    // returns.
    index->first.emplace(node->m_szName, node);
  }
  return node;
}

CVarNode* VarListFind(CVarNode* const* head, const char* name) {
  if (ListIndex* index = IndexOf(head)) {
    index->Sync();
    // Also returns null when the name is absent.
    auto it = index->first.find(name);
    return it == index->first.end() ? nullptr : it->second;
  }
  for (CVarNode* node = *head; node; node = node->m_pNext)
    if (std::strcmp(node->m_szName, name) == 0) return node;
  return nullptr;
}

CVarNode* VarListTail(CVarNode* node) {
  if (!node) return nullptr;
  while (node->m_pNext) node = node->m_pNext;
  return node;
}

void VarListRemove(CVarNode** node) {
  CVarNode* victim = *node;
  if (!victim) return;
  // The node may belong to an indexed list that is not named here.
  for (ListIndex& index : Indexes()) {
    // An index whose head changed is stale anyway; a fresh one is invalidated only when the victim
    // is its tail or the node its name maps to, since that key would dangle or another node of the
    // name must take its place.
    if (index.head != *index.list) index.fresh = false;
    if (!index.fresh) continue;
    auto it = index.first.find(victim->m_szName);
    if (index.tail == victim || (it != index.first.end() && it->second == victim))
      index.fresh = false;
  }
  CVarNode* next = victim->m_pNext;
  if (victim->m_pPrev) {
    victim->m_pPrev->m_pNext = next;
    if (next) next->m_pPrev = victim->m_pPrev;
  } else {
    *node = next;
    if (next) next->m_pPrev = nullptr;
  }
  FreeNode(victim);
}

CVarNode* VarListPopTo(CVarNode** head, const char* name) {
  // Marked stale first because the nodes freed below may be keys of the index.
  MarkStale(head);
  CVarNode* node = VarListTail(*head);
  while (node) {
    // Popping A, B, C to "A" frees C, then B, and returns A as the tail.
    if (std::strcmp(node->m_szName, name) == 0) {
      node->m_pNext = nullptr;
      return node;
    }
    CVarNode* prev = node->m_pPrev;
    FreeNode(node);
    if (prev) prev->m_pNext = nullptr;
    node = prev;
  }
  *head = nullptr;
  return nullptr;
}

void VarListFree(CVarNode** head) {
  MarkStale(head);
  CVarNode* node = *head;
  while (node) {
    CVarNode* next = node->m_pNext;
    FreeNode(node);
    node = next;
  }
  *head = nullptr;
}

bool VarListKeepIndex(CVarNode* const* head) {
  // A new index starts not fresh, so its first use builds it from the list; registering the same
  // head again adds nothing.
  if (!IndexOf(head)) Indexes().push_back(ListIndex{head});
  return true;
}
