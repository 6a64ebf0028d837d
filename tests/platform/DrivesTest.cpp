/*
 * Checks how CD-ROM roots are found: from mount table text by file system type, or from an
 * environment variable that goes before the machine's own table.
 */
#include "platform/drives/Drives.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DrivesTest, MountTableGivesCdRomFileSystemsInOrder) {
    const char* table = "/dev/sda1 / ext4 rw 0 0\n"
                        "/dev/sr1 /media/cd\\040two iso9660 ro 0 0\n"
                        "proc /proc proc rw 0 0\n"
                        "/dev/sr0 /mnt/dvd udf ro 0 0\n"
                        "/dev/sdb1 /mnt/usb vfat rw 0 0\n";
    // The table's \040 is an octal space, each root gains a closing slash, and sr1 stays before
    // sr0 as listed.
    EXPECT_EQ(platform::CdRomRootsInMountTable(table),
              (std::vector<std::string>{"/media/cd two/", "/mnt/dvd/"}));
}

TEST(DrivesTest, TheEnvironmentNamesTheDrives) {
    std::vector<std::string> roots;
    setenv("TVEK_CDROM_ROOTS", "/stage/d:/stage/e/", 1);
    ASSERT_TRUE(platform::CdRomRoots(roots));
    EXPECT_EQ(roots, (std::vector<std::string>{"/stage/d/", "/stage/e/"}));
    // Set but empty means no drives, not a fall back to the table.
    setenv("TVEK_CDROM_ROOTS", "", 1);
    ASSERT_TRUE(platform::CdRomRoots(roots));
    EXPECT_TRUE(roots.empty());
    unsetenv("TVEK_CDROM_ROOTS");
    EXPECT_TRUE(platform::CdRomRoots(roots)); // the machine's own table can be read
}

} // namespace
