#include <gtest/gtest.h>

#include "app/contacts/sibling_folders.h"

TEST(SiblingFoldersTest, OnlyTheTwelveSourcesCanBeInstalled)
{
    for (const int nType : {-1, 0, 13, 1000})
        EXPECT_FALSE(IsContactSourceInstalled(nType)) << nType;
}

TEST(SiblingFoldersTest, TheClientNumberReachesEveryVersion)
{
    SetMandant(12);
    EXPECT_EQ(g_Mandant.nBelvano7, 12u);
    EXPECT_EQ(g_Mandant.nBelvano8, 12u);
    EXPECT_EQ(g_Mandant.nBelvano9, 12u);
    EXPECT_EQ(g_Mandant.nBelvano10, 12u);
    SetMandant(0);
    EXPECT_EQ(g_Mandant.nBelvano7 | g_Mandant.nBelvano8 | g_Mandant.nBelvano9 | g_Mandant.nBelvano10, 0u);
}
