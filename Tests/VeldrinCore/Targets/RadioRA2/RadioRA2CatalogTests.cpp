#include "VeldrinCore/Targets/RadioRA2/RadioRA2Catalog.h"

#include <gtest/gtest.h>

#include "VeldrinCore/Targets/RadioRA2/XmlEventReader.h"

namespace veldrin::radio_ra2_catalog_tests {
namespace {

using Output = RadioRA2Output;
using Button = RadioRA2Button;

TEST(RadioRA2CatalogTests, OutputsTakeTheirNamesTypesAndInnermostAreas) {
    const auto contents = RadioRA2Catalog::parse(R"(<?xml version="1.0"?>
<Project>
  <Output IntegrationID="1" Name="Porch" OutputType="NON_DIM"/>
  <Area Name="Home">
    <Areas><Area Name="Kitchen">
      <Outputs><Output IntegrationID="12" /></Outputs>
      <!-- <Output IntegrationID="99"/> -->
      <Output IntegrationID="x" Name="Bad"/><Output Name="No id"/>
    </Area></Areas>
    <Output IntegrationID="+13" Name="Hall &amp; Stairs" OutputType="SHADE"/>
  </Area>
</Project>)");
    EXPECT_EQ(contents.outputs, (std::vector<Output>{
                                    {1, "Porch", "", "NON_DIM"},
                                    {12, "Output 12", "Kitchen", ""},
                                    {13, "Hall & Stairs", "Home", "SHADE"},
                                }));
    EXPECT_TRUE(contents.buttons.empty());
}

TEST(RadioRA2CatalogTests, ButtonsAreNamedFromEngravingNameOrNumber) {
    const auto contents = RadioRA2Catalog::parse(R"(<Project><Area Name="Den">
  <Device IntegrationID="12" Name="Entry Keypad">
    <Component ComponentType="BUTTON" ComponentNumber="1"><Button Engraving="  Dinner  " Name="B1"/></Component>
    <Component ComponentType="BUTTON" ComponentNumber="3"><Button Engraving="  " Name="Button 3"/></Component>
    <Component ComponentType="BUTTON" ComponentNumber="4"><Button/></Component>
    <Component ComponentType="LED" ComponentNumber="81"><Button Name="Led"/></Component>
    <Component ComponentType="BUTTON" ComponentNumber="x"><Button Name="Bad"/></Component>
  </Device></Area>
  <Device IntegrationID="7"><Component ComponentType="BUTTON" ComponentNumber="2"><Button/></Component></Device>
  <Component ComponentType="BUTTON" ComponentNumber="5"><Button Name="Loose"/></Component>
  <Device IntegrationID="none"><Component ComponentType="BUTTON" ComponentNumber="6"><Button/></Component></Device>
</Project>)");
    EXPECT_EQ(contents.buttons, (std::vector<Button>{
                                    {12, 1, "Dinner", "Entry Keypad", "Den"},
                                    {12, 3, "Button 3", "Entry Keypad", "Den"},
                                    {12, 4, "Button 4", "Entry Keypad", "Den"},
                                    {7, 2, "Button 2", "Keypad 7", ""},
                                }));
    EXPECT_EQ(contents.buttons[0].id(), "12:1");
}

TEST(RadioRA2CatalogTests, SwitchedAndShadeRulesReadTheTypeExactly) {
    struct Case {
        const char* type;
        bool switched;
        bool shade;
    };
    const Case cases[] = {
        {"NON_DIM_INC", true, false},  {"non_dim", false, false},
        {"INC", false, false},         {"CCO_PULSED", true, false},
        {"SYSTEM_SHADE", false, true}, {"VENETIAN_BLIND", false, true},
        {"DRAPERY", false, true},      {"Shade", false, false},
    };
    for (const auto& c : cases) {
        const Output output{1, "o", "", c.type};
        EXPECT_EQ(output.isSwitched(), c.switched) << c.type;
        EXPECT_EQ(output.isShade(), c.shade) << c.type;
    }
}

TEST(RadioRA2CatalogTests, AMalformedDocumentKeepsWhatCameBefore) {
    const auto contents = RadioRA2Catalog::parse(
        R"(<P><Output IntegrationID="1"/><Output IntegrationID="2" Name="a&bogus;"/><Output IntegrationID="3"/></P>)");
    EXPECT_EQ(contents.outputs, (std::vector<Output>{{1, "Output 1", "", ""}}));
    EXPECT_TRUE(RadioRA2Catalog::parse("not xml at all").outputs.empty());
}

TEST(RadioRA2CatalogTests, EntitiesAreNeverFetchedOrExpandedFromADeclaration) {
    // The internal subset is skipped whole; an entity it declares stays unknown and ends the
    // read, so neither a file nor a URL is ever reached.
    const auto contents = RadioRA2Catalog::parse(R"(<?xml version="1.0"?>
<!DOCTYPE P [ <!ENTITY x SYSTEM "file:///etc/passwd"> <!ENTITY y "<Output IntegrationID='9'/>"> ]>
<P><Output IntegrationID="1" Name="&#72;&#x69;"/><Output IntegrationID="2" Name="&x;"/>&y;</P>)");
    EXPECT_EQ(contents.outputs, (std::vector<Output>{{1, "Hi", "", ""}}));
}

TEST(RadioRA2CatalogTests, TheReaderChecksTagsAndQuotes) {
    struct Case {
        const char* document;
        bool wellFormed;
    };
    const Case cases[] = {
        {"<a><b x='1' y=\"2\"/></a>", true},
        {"<a><![CDATA[<b>]]></a>", true},
        {"<a><b></a></b>", false},
        {"<a x=1/>", false},
        {"<a x='1' x='2'/>", false},
        {"<a>", false},
        {"<a/><b/>", false},
        {"<a x='<'/>", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmlEventReader::read(c.document, {}), c.wellFormed) << c.document;
    }
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    EXPECT_FALSE(XmlEventReader::read(deep, {}));
}

}  // namespace
}  // namespace veldrin::radio_ra2_catalog_tests
