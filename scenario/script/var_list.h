// The one list kind of the scenario engine: a doubly linked list of named,
// typed records that own their values. Variables, constants, labels, script
// lines, macros, the control stack, the backlog, global variables and read
// marks are all such lists.
#pragma once
#include <cstddef>
#include <cstdint>

// Type codes of a node and the value block it owns.
enum : uint8_t {
  VT_FLOAT = '!',    // a 4-byte float cell
  VT_STRING = '$',   // the text, terminator and two spare bytes
  VT_INT = '%',      // a 4-byte signed integer cell
  VT_LIST = '*',     // no block: the head of a nested list
  VT_BACKLOG = '@',  // a 52-byte backlog header followed by the text
};

constexpr size_t kVarNameSize = 243;         // 242 characters and the terminator
constexpr size_t kBacklogHeaderSize = 52;    // the header in front of an '@' node's text

struct CVarNode {
  char m_szName[kVarNameSize];
  uint8_t m_nType;
  union {
    void* m_pValue;     // the owned value block (null for '*' and unknown codes)
    CVarNode* m_pList;  // '*': head of the nested list, null when empty
  };
  CVarNode* m_pPrev;
  CVarNode* m_pNext;
};
// The record was 256 bytes with 4-byte pointers; 8-byte pointers and their
// alignment make it 272 here. Nothing stores the record itself.
static_assert(sizeof(CVarNode) == 272, "CVarNode layout");

// Creates a node at the tail and returns it (null only when memory runs out).
// `value` addresses a float ('!'), an int ('%') or a text ('$', '@'); '@' also
// copies the 52 bytes at `header`. A null value or header reads as zero/empty.
// A name longer than 242 bytes is cut on a character boundary.
CVarNode* VarListAppend(const char* name, CVarNode** head, uint8_t type, const void* value,
                        const void* header = nullptr);

// The first node from the head whose name equals `name` byte for byte, or null.
CVarNode* VarListFind(CVarNode* const* head, const char* name);

// The last node of the list that `node` belongs to (null for null).
CVarNode* VarListTail(CVarNode* node);

// Unlinks and frees the node held by *node; when it was the head (*node is then
// the list's head variable) *node receives the next node.
void VarListRemove(CVarNode** node);

// Frees nodes from the tail until one named `name`, which becomes the tail and
// is returned; with no such node the list ends empty and null is returned.
CVarNode* VarListPopTo(CVarNode** head, const char* name);

// Frees every node with its value and empties the list.
void VarListFree(CVarNode** head);

// Keeps a name index beside the list whose head variable is *head, so that
// finding and appending do not walk it. Meant for the long-lived lists that
// scripts search on every line; the list stays as it is and every operation
// above keeps the index right. Returns true, for use in a static initialiser.
bool VarListKeepIndex(CVarNode* const* head);

// Typed access to a node's value block; valid only for the matching type.
inline int32_t& VarInt(CVarNode* node) { return *static_cast<int32_t*>(node->m_pValue); }
inline float& VarFloat(CVarNode* node) { return *static_cast<float*>(node->m_pValue); }
inline char* VarText(CVarNode* node) {
  char* block = static_cast<char*>(node->m_pValue);
  return node->m_nType == VT_BACKLOG ? block + kBacklogHeaderSize : block;
}
