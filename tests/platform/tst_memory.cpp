// How the program asks for memory: large blocks in large pages, and the heap keeping large
// blocks only while printing asks for it. A program of its own: the C library's rules are
// tested in a process whose heap nothing else has used.

#include "platform/Memory.h"

#include <QFile>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLM_HAS_ASAN 1
#endif
#endif
#ifndef SLM_HAS_ASAN
#define SLM_HAS_ASAN 0
#endif

namespace {
// Whether the mapping holding `address` was asked for in large pages (the "hg" flag of its
// VmFlags line in /proc/self/smaps): what the program asked for, whatever the kernel's
// settings grant; -1 when the system does not say.
int askedForLargePages(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && line.left(dash).toULongLong(nullptr, 16) != 0) {
            bool ok1 = false;
            bool ok2 = false;
            const auto from = line.left(dash).toULongLong(&ok1, 16);
            const auto to = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            if (ok1 && ok2) {
                inside = from <= at && at < to;
                continue;
            }
        }
        if (inside && line.startsWith("VmFlags:"))
            return line.mid(8).split(' ').contains("hg") ? 1 : 0;
    }
    return -1;
}

} // namespace

class TestMemory : public QObject {
    Q_OBJECT

private slots:
    // While printing, blocks up to 32 MB stay in the heap; before and after, blocks from
    // 4 MB up are mapped apart (what keeps a huge list's memory bounded).
    void largeBlocksReusedOnlyWhileAsked()
    {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || SLM_HAS_ASAN
        QSKIP("the C library's own allocator is not the one in use");
#else
        constexpr std::size_t kBlock = 8 * 1024 * 1024;
        const auto mappedAfterAllocating = [&] {
            const auto before = mallinfo2().hblks;
            void* block = std::malloc(kBlock);
            static_cast<volatile char*>(block)[0] = 1; // used: the pair cannot be left out
            const auto mapped = mallinfo2().hblks - before;
            std::free(block);
            return mapped;
        };
        QCOMPARE(mappedAfterAllocating(), std::size_t{1});
        {
            const platform::LargeBlocksReused printing;
            QCOMPARE(mappedAfterAllocating(), std::size_t{0});
            {
                const platform::LargeBlocksReused preview; // one inside the other
            }
            QCOMPARE(mappedAfterAllocating(), std::size_t{0});
        }
        QCOMPARE(mappedAfterAllocating(), std::size_t{1});
#endif
    }

    // Large blocks start on a large-page boundary and are asked for in large pages; small
    // ones come from the heap. Either kind holds what is
    // written into it, and a container of them grows and frees them as usual.
    void largeBlocksComeInLargePages()
    {
        constexpr std::size_t kLargePage = 2 * 1024 * 1024;
        // A kernel built without large pages takes no such advice.
        const bool offered = QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
        for (const std::size_t bytes : {std::size_t{1000}, kLargePage - 1, kLargePage, 3 * kLargePage + 5}) {
            void* block = platform::allocateLargeBlock(bytes);
            QVERIFY(block != nullptr);
            std::memset(block, 0x5A, bytes);
            QCOMPARE(static_cast<unsigned char*>(block)[bytes - 1], 0x5A);
            if (bytes >= kLargePage) {
                QCOMPARE(reinterpret_cast<std::uintptr_t>(block) % kLargePage, std::uintptr_t{0});
                if (offered && askedForLargePages(block) != -1)
                    QCOMPARE(askedForLargePages(block), 1);
            }
            platform::freeLargeBlock(block, bytes);
        }
        std::vector<std::uint32_t, platform::LargeBlockAllocator<std::uint32_t>> values;
        for (std::uint32_t i = 0; i < 3 * kLargePage / sizeof(std::uint32_t); ++i)
            values.push_back(i * 7);
        QCOMPARE(values[12345], 12345u * 7);
        QCOMPARE(values.back(), static_cast<std::uint32_t>(values.size() - 1) * 7);
    }

};

int main(int argc, char** argv)
{
    platform::keepLargeBlocksApart(); // as the program does
    TestMemory test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_memory.moc"
