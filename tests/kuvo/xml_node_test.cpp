/*
 * Checks the XML node class and the slot pool its nodes live in. Nodes come from CreateNewNode and
 * go back through FreeNode, which also frees their children, so a test frees the root and anything
 * not attached to it. The node pool is shared by the whole program, so its used-slot count is
 * compared with a value taken earlier in the test, not with a fixed number. Tests of chunk growth,
 * oversized requests and slot reuse build private pools whose counts start from nothing.
 */
#include "utils/xml/xml_node.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using kuvo::AnyCast;
using kuvo::CAnyValue;
using kuvo::CMemoryPool;
using kuvo::CXmlNode;

namespace {

// The caller owns the node until it passes it to AddChild; from then on, freeing the father frees
// it too.
CXmlNode* MakeNode(const std::string& name)
{
    CXmlNode* node = CXmlNode::CreateNewNode();
    node->SetName(name);
    return node;
}

} // namespace

TEST(XmlNode, SetNameTrimsBlanksAtBothEnds)
{
    const struct
    {
        std::string given;
        std::string stored;
    } cases[] = {
        {"  name \r\n", "name"},
        {"\tinner space\t", "inner space"},
        {" \t\r\n ", ""},
        {"bare", "bare"},
    };
    // One node takes all rows in turn, so each SetName must fully replace the name before it, even
    // with an empty one.
    CXmlNode* node = CXmlNode::CreateNewNode();
    for (const auto& c : cases) {
        node->SetName(c.given);
        EXPECT_EQ(node->GetName(), c.stored) << c.given;
    }
    CXmlNode::FreeNode(node);
}

TEST(XmlNode, SetContentDecodesTheFiveEntitiesOnce)
{
    // Decoding is a single pass whose output is not scanned again: &amp;lt; becomes &lt; and stays
    // so, while a second pass would turn it into a bare less-than sign. Unknown names and an
    // ampersand without its semicolon are kept as written. &#60; gives the character with code 60.
    const struct
    {
        std::string given;
        std::string stored;
    } cases[] = {
        {"a &lt; b &amp;&amp; c &gt; d", "a < b && c > d"},
        {"&apos;q&apos; &quot;qq&quot;", "'q' \"qq\""},
        {"&amp;lt;", "&lt;"}, // an escaped entity stays an entity
        {"&amp;amp;", "&amp;"},
        {"&amp;quot;", "&quot;"},
        {"&#60; &unknown; &lt &", "< &unknown; &lt &"}, // a character reference too
        {"no entity at all", "no entity at all"},
        {"  blanks\tkept  ", "  blanks\tkept  "},
    };
    CXmlNode* node = CXmlNode::CreateNewNode();
    for (const auto& c : cases) {
        node->SetContent(c.given);
        EXPECT_EQ(node->GetContent(), c.stored) << c.given;
    }
    CXmlNode::FreeNode(node);
}

TEST(XmlNode, FirstValueOfAnAttributeNameWinsAndPositionsFollowInsertion)
{
    CXmlNode* node = CXmlNode::CreateNewNode();
    node->AddAttribute("b", 1);
    // Passed as a std::string so that the stored type is the one the AnyCast below asks for.
    node->AddAttribute("a", std::string("text"));
    // The repeated name neither adds an entry nor changes the value: the count stays 2 and "b"
    // still reads 1.
    node->AddAttribute("b", 2);

    ASSERT_EQ(node->GetAttributeCount(), 2);
    EXPECT_EQ(node->GetAttributeName(0), "b");
    EXPECT_EQ(node->GetAttributeName(1), "a");
    // A position past the end or below zero yields an empty name instead of failing.
    EXPECT_EQ(node->GetAttributeName(2), "");
    EXPECT_EQ(node->GetAttributeName(-1), "");
    EXPECT_EQ(AnyCast<int>(node->GetAttributeValue(0)), 1);
    EXPECT_EQ(AnyCast<std::string>(node->GetAttributeValue(1)), "text");
    EXPECT_EQ(AnyCast<int>(node->GetAttribute("b")), 1);
    EXPECT_TRUE(node->HasAttribute("a"));
    EXPECT_FALSE(node->HasAttribute("c"));
    // An absent attribute gives an empty value, so callers can test the result without asking
    // HasAttribute first.
    EXPECT_TRUE(node->GetAttribute("c").IsEmpty());
    CXmlNode::FreeNode(node);
}

TEST(XmlNode, AddChildSetsFatherAndKeepsOrder)
{
    CXmlNode* root = MakeNode("root");
    CXmlNode* first = MakeNode("first");
    CXmlNode* second = MakeNode("second");
    root->AddChild(first);
    root->AddChild(second);

    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChild(0), first);
    EXPECT_EQ(root->GetChild(1), second);
    EXPECT_EQ(first->GetFather(), root);
    EXPECT_EQ(root->GetFather(), nullptr);

    // SetFather is the back link only.
    CXmlNode* loose = MakeNode("loose");
    loose->SetFather(root);
    EXPECT_EQ(root->GetChildCount(), 2);
    // The root does not list this node among its children, so freeing the root would not reach it;
    // it needs its own call.
    CXmlNode::FreeNode(loose);
    CXmlNode::FreeNode(root);
}

TEST(XmlNode, FreeNodeReleasesTheWholeTree)
{
    CMemoryPool& pool = CXmlNode::Pool();
    const int used_before = pool.GetUsedSlotCount();

    CXmlNode* root = MakeNode("root");
    for (int i = 0; i < 3; ++i) {
        CXmlNode* child = MakeNode("child");
        child->AddChild(MakeNode("grandchild"));
        child->AddChild(MakeNode("grandchild"));
        root->AddChild(child);
    }
    // One root, three children and six grandchildren make 10 nodes, each taking one slot.
    EXPECT_EQ(pool.GetUsedSlotCount(), used_before + 10);

    CXmlNode::FreeNode(root);
    EXPECT_EQ(pool.GetUsedSlotCount(), used_before);
    // Null is accepted and leaves the pool as it was.
    CXmlNode::FreeNode(nullptr);
    EXPECT_EQ(pool.GetUsedSlotCount(), used_before);
}

TEST(XmlNode, ClearEmptiesTheNodeAndFreesItsChildren)
{
    CMemoryPool& pool = CXmlNode::Pool();
    CXmlNode* father = MakeNode("father");
    CXmlNode* node = MakeNode("node");
    father->AddChild(node);
    node->SetContent("text");
    node->AddAttribute("a", 1);
    node->AddChild(MakeNode("child"));
    // Taken after the child exists, so the drop of one below is the child alone; the cleared node
    // keeps its own slot.
    const int used_with_child = pool.GetUsedSlotCount();

    node->Clear();
    EXPECT_EQ(pool.GetUsedSlotCount(), used_with_child - 1);
    EXPECT_EQ(node->GetName(), "");
    EXPECT_EQ(node->GetContent(), "");
    // Clearing also cuts the link back to the father, not just the node's own data.
    EXPECT_EQ(node->GetFather(), nullptr);
    EXPECT_EQ(node->GetChildCount(), 0);
    EXPECT_EQ(node->GetAttributeCount(), 0);
    EXPECT_FALSE(node->HasAttribute("a"));
    CXmlNode::FreeNode(father);
}

TEST(XmlNode, FreesAVeryDeepTreeWithoutExhaustingTheStack)
{
    CMemoryPool& pool = CXmlNode::Pool();
    const int used_before = pool.GetUsedSlotCount();
    CXmlNode* root = MakeNode("level");
    CXmlNode* deepest = root;
    // Each node is the only child of the one above it. Freeing by recursion would need a call
    // frame per level: at 100 bytes each, 300,000 levels take 30 MB, more than a usual thread
    // stack.
    for (int i = 0; i < 300000; ++i) {
        CXmlNode* child = MakeNode("level");
        deepest->AddChild(child);
        deepest = child;
    }
    CXmlNode::FreeNode(root);
    EXPECT_EQ(pool.GetUsedSlotCount(), used_before);
}

TEST(XmlNodePool, FullChunkGetsASecondOneAndSpareChunksGoBackAfterTheTidyUp)
{
    constexpr int kSlots = 5000;
    // A private pool, so nodes made by other tests cannot affect the chunk counts.
    CMemoryPool pool(sizeof(CXmlNode), kSlots);
    EXPECT_EQ(pool.GetChunkCount(), 1);

    std::vector<void*> blocks;
    for (int i = 0; i < kSlots; ++i) {
        blocks.push_back(pool.Allocate(sizeof(CXmlNode)));
    }
    // Exactly 5000 blocks still fit in the first chunk; only the next request opens a second.
    EXPECT_EQ(pool.GetChunkCount(), 1);
    blocks.push_back(pool.Allocate(sizeof(CXmlNode)));
    EXPECT_EQ(pool.GetChunkCount(), 2);
    EXPECT_EQ(pool.GetUsedSlotCount(), kSlots + 1);

    // The first chunk empties after 5000 releases; the one after those tidies it away.
    for (void* block : blocks) {
        // Blocks go back in the order they were handed out, so the first chunk is the one that
        // empties first, while the second still holds the last block.
        pool.Release(block);
    }
    EXPECT_EQ(pool.GetUsedSlotCount(), 0);
    EXPECT_EQ(pool.GetChunkCount(), 1);
}

TEST(XmlNodePool, RequestLargerThanASlotUsesTheHeap)
{
    // Slots of 64 bytes, four to a chunk, so a request for 65 is the smallest that no slot can
    // hold.
    CMemoryPool pool(64, 4);
    void* slot = pool.Allocate(64);
    void* large = pool.Allocate(65);
    ASSERT_NE(large, nullptr);
    // Only the slot is counted; the heap block does not show in the pool's figures.
    EXPECT_EQ(pool.GetUsedSlotCount(), 1);
    // Index 64 is the 65th and last byte of the request, one past what a slot would offer.
    static_cast<char*>(large)[64] = 'x'; // the whole request is usable
    // Release is given only the pointer, so the pool itself has to tell a heap block from a slot.
    // The count staying at 1 shows that it did.
    pool.Release(large);
    EXPECT_EQ(pool.GetUsedSlotCount(), 1);
    pool.Release(slot);
    EXPECT_EQ(pool.GetUsedSlotCount(), 0);
}

TEST(XmlNodePool, ReleasedSlotIsTheNextOneHandedOut)
{
    CMemoryPool pool(32, 8);
    void* first = pool.Allocate(32);
    void* second = pool.Allocate(32);
    EXPECT_NE(first, second);
    pool.Release(first);
    EXPECT_EQ(pool.Allocate(32), first);
    // Not a double release: the allocation just above handed the same address out again.
    pool.Release(first);
    pool.Release(second);
    pool.Release(nullptr);
    EXPECT_EQ(pool.GetUsedSlotCount(), 0);
}

// Worker jobs parse files while the main thread builds and frees trees: every thread here creates
// and frees whole trees at once, enough of them to add chunks and run tidy-ups meanwhile.
TEST(XmlNodePool, ThreadsCreateAndFreeTreesAtOnce)
{
    CMemoryPool& pool = CXmlNode::Pool();
    // Read before any thread starts, so it can be compared with the count after all have ended.
    const int used_before = pool.GetUsedSlotCount();
    constexpr int kThreads = 8;
    constexpr int kRounds = 60;
    // Threads only count mismatches here; the main thread reports the total once, after the joins.
    std::atomic<int> faults{0};

    auto work = [&faults](int thread) {
        for (int round = 0; round < kRounds; ++round) {
            // Gives 100 to 1299 children and varies by round and thread, so the threads drift out
            // of step. Thread 2 in round 40 gets 100 + 1502 % 1200 = 402.
            const int count = 100 + (round * 37 + thread * 11) % 1200;
            // Unique to the thread and round, such as "3/17", so a slot handed to two threads at
            // once would show up as a foreign name.
            const std::string tag = std::to_string(thread) + "/" + std::to_string(round);
            CXmlNode* root = MakeNode(tag);
            for (int i = 0; i < count; ++i) {
                CXmlNode* child = MakeNode(tag);
                child->AddAttribute("i", i);
                root->AddChild(child);
            }
            // Checks only after the whole tree is built, which leaves time for another thread to
            // overwrite a slot shared by mistake.
            for (int i = 0; i < count; ++i) {
                const CXmlNode* child = root->GetChild(i);
                if (child->GetName() != tag || AnyCast<int>(child->GetAttribute("i")) != i) {
                    ++faults;
                }
            }
            CXmlNode::FreeNode(root);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(work, t);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(faults.load(), 0);
    // Valid only after the joins, when every thread has freed its last tree.
    EXPECT_EQ(pool.GetUsedSlotCount(), used_before);
}
