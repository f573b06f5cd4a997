/*
 * Tests the doubly linked variable list: append order, finding the first exact name, popping back
 * to a name from the tail, removing a node through any variable that holds it, the value block
 * each type owns, freeing nested lists, and cutting long names. Build appends names as ints valued
 * by their positions, and Names lists them while checking the back links, so each list compared
 * here also has its m_pPrev chain checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scenario/script/var_list.h"

namespace {

// Each node's m_pPrev must be the node visited just before it, and nullptr at the head; a mismatch
// is reported with the node's name, and the walk goes on.
std::vector<std::string> Names(CVarNode* head) {
  std::vector<std::string> out;
  CVarNode* prev = nullptr;
  for (CVarNode* n = head; n; n = n->m_pNext) {
    EXPECT_EQ(n->m_pPrev, prev) << "broken back link at " << n->m_szName;
    prev = n;
    out.push_back(n->m_szName);
  }
  return out;
}

// Build({"a", "b", "a", "c"}) gives values 0, 1, 2 and 3, which is how the first test tells the
// two "a" nodes apart.
CVarNode* Build(std::initializer_list<const char*> names) {
  CVarNode* head = nullptr;
  int i = 0;
  for (const char* name : names) {
    VarListAppend(name, &head, VT_INT, &i);
    ++i;
  }
  return head;
}

using V = std::vector<std::string>;

TEST(VarList, AppendKeepsOrderAndFindTakesFirstMatch) {
  CVarNode* head = Build({"a", "b", "a", "c"});
  EXPECT_EQ(Names(head), (V{"a", "b", "a", "c"}));
  // "a" sits at positions 0 and 2; reading 0 shows the search runs from the head and stops at the
  // first match.
  EXPECT_EQ(VarInt(VarListFind(&head, "a")), 0);
  EXPECT_EQ(VarInt(VarListFind(&head, "c")), 3);
  EXPECT_EQ(VarListFind(&head, "A"), nullptr);  // case matters
  EXPECT_EQ(VarListFind(&head, "ab"), nullptr);
  EXPECT_STREQ(VarListTail(head)->m_szName, "c");
  VarListFree(&head);
  EXPECT_EQ(head, nullptr);
  EXPECT_EQ(VarListFind(&head, "a"), nullptr);
  VarListFree(&head);  // empty: only the head is set
}

TEST(VarList, PopTo) {
  struct Case {
    std::initializer_list<const char*> list;
    const char* name;
    V left;
  };
  // The first case traced: the search from the tail meets the second "jsb" (position 3) first, so
  // only the last "wh" is dropped and that "jsb" becomes the new tail.
  const Case cases[] = {
      {{"top", "jsb", "wh", "jsb", "wh"}, "jsb", {"top", "jsb", "wh", "jsb"}},  // nearest the tail
      {{"top", "jsb", "wh"}, "top", {"top"}},
      {{"top", "jsb"}, "jsb", {"top", "jsb"}},  // the tail itself
      {{"top", "jsb", "wh"}, "gsb", {}},        // none: empty
      {{"top"}, "top", {"top"}},
  };
  for (const Case& c : cases) {
    CVarNode* head = Build(c.list);
    CVarNode* found = VarListPopTo(&head, c.name);
    EXPECT_EQ(Names(head), c.left) << c.name;
    // An empty result means no node matched: the whole list was freed and head set to nullptr.
    if (c.left.empty()) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(head, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found, VarListTail(head));
      EXPECT_EQ(found->m_pNext, nullptr);
    }
    VarListFree(&head);
  }
}

TEST(VarList, Remove) {
  CVarNode* head = Build({"a", "b", "c"});
  VarListRemove(&head);  // the head through the head variable
  EXPECT_EQ(Names(head), (V{"b", "c"}));
  EXPECT_EQ(head->m_pPrev, nullptr);
  CVarNode* tail = VarListTail(head);
  VarListRemove(&tail);  // the tail through a variable of its own
  EXPECT_EQ(Names(head), (V{"b"}));
  CVarNode* middle_list = Build({"x", "y", "z"});
  CVarNode* y = middle_list->m_pNext;
  // A middle node removed through a variable of its own relinks its neighbours, x and z.
  VarListRemove(&y);
  EXPECT_EQ(Names(middle_list), (V{"x", "z"}));
  CVarNode* none = nullptr;
  // A null node is passed over; removing the last node then empties the list through head.
  VarListRemove(&none);
  VarListRemove(&head);
  EXPECT_EQ(head, nullptr);
  VarListFree(&middle_list);
}

TEST(VarList, ValueBlocksByType) {
  CVarNode* head = nullptr;
  float f = 1.25f;
  int32_t i = -7;
  VarListAppend("f", &head, VT_FLOAT, &f);
  VarListAppend("i", &head, VT_INT, &i);
  CVarNode* empty = VarListAppend("e", &head, VT_STRING, "");
  CVarNode* text = VarListAppend("s", &head, VT_STRING, "abc");
  unsigned char header[kBacklogHeaderSize];
  for (size_t k = 0; k < sizeof header; ++k) header[k] = static_cast<unsigned char>(k + 1);
  CVarNode* log = VarListAppend("l", &head, VT_BACKLOG, "text", header);
  // 'x' is none of the named types: the node carries no value block, though a value pointer is
  // given.
  CVarNode* other = VarListAppend("o", &head, 'x', &i);
  CVarNode* list = VarListAppend("q", &head, VT_LIST, &i);

  EXPECT_EQ(VarFloat(VarListFind(&head, "f")), 1.25f);
  EXPECT_EQ(VarInt(VarListFind(&head, "i")), -7);
  // An empty text owns a zeroed 3-byte block; a text its length + 3.
  EXPECT_EQ(std::memcmp(empty->m_pValue, "\0\0\0", 3), 0);
  EXPECT_EQ(std::memcmp(text->m_pValue, "abc\0\0\0", 6), 0);
  // The text of a backlog entry starts at byte 52, after the header.
  EXPECT_EQ(std::memcmp(log->m_pValue, header, sizeof header), 0);
  EXPECT_STREQ(static_cast<char*>(log->m_pValue) + 52, "text");
  EXPECT_STREQ(VarText(log), "text");
  EXPECT_EQ(other->m_pValue, nullptr);
  EXPECT_EQ(list->m_pList, nullptr);
  VarListFree(&head);
}

TEST(VarList, FreeingNestedLists) {
  // Freed under ASan: a leak of any nested node fails the run.
  CVarNode* head = nullptr;
  // A list node's members form a list of their own, appended through its m_pList; names may repeat
  // across levels, and freeing the head must reach both levels.
  CVarNode* outer = VarListAppend("gsb", &head, VT_LIST, nullptr);
  VarListAppend("gsb", &outer->m_pList, VT_STRING, "FILE");
  CVarNode* inner = VarListAppend("que", &outer->m_pList, VT_LIST, nullptr);
  int32_t one = 1;
  VarListAppend("que", &inner->m_pList, VT_INT, &one);
  VarListAppend("top", &head, VT_INT, &one);
  EXPECT_EQ(Names(outer->m_pList), (V{"gsb", "que"}));
  VarListPopTo(&head, "gsb");  // frees "top"
  VarListFree(&head);
}

TEST(VarList, LongNamesAreCutOnACharacterBoundary) {
  CVarNode* head = nullptr;
  // 241 ASCII bytes and a double-byte character: the pair would end at byte 243.
  std::string name(241, 'n');
  name += "\x82\xA0";
  VarListAppend(name.c_str(), &head, VT_INT, nullptr);
  // The whole double-byte character is dropped, not just its second byte, so no half character
  // ends the name.
  EXPECT_EQ(std::string(head->m_szName), std::string(241, 'n'));
  EXPECT_EQ(VarInt(head), 0);  // no value reads as 0
  // 242 bytes fit whole: the exact name is found, as the second node.
  std::string exact(242, 'm');
  VarListAppend(exact.c_str(), &head, VT_INT, nullptr);
  EXPECT_EQ(VarListFind(&head, exact.c_str()), head->m_pNext);
  VarListFree(&head);
}

}  // namespace
