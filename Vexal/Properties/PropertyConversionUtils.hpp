#pragma once

// The signs and separators the add-on's users write property value texts with, lent to the host
// whenever it parses such a text: '.' before the fraction, a space between digit groups, the
// degree, minute and second signs, "G" and "R" after gradians and radians, and "N", "S", "E" and
// "w" in bearings. A value-setting command makes one and lends it to each parse.

#include "Records/Properties.hpp"

class PropertyConversionUtils : public API_PropertyConversionUtilsInterface {
public:
    PropertyConversionUtils();
    ~PropertyConversionUtils() override;

    const GS::UniString& GetDegreeSign() const override;
    const GS::UniString& GetDegreeSignVariant() const override;
    const GS::UniString& GetMinuteSign() const override;
    const GS::UniString& GetSecondSign() const override;
    const GS::UniString& GetGradianSign() const override;
    const GS::UniString& GetRadianSign() const override;
    const GS::UniString& GetNorthSign() const override;
    const GS::UniString& GetSouthSign() const override;
    const GS::UniString& GetEastSign() const override;
    const GS::UniString& GetWestSign() const override;
    GS::uchar_t GetDecimalSeparator() const override;
    GS::UniString GetDigitGroupSeparator() const override;
    Int32 GetOption1() const override;
    Int32 GetOption2() const override;
    Int32 GetOption3() const override;
    Int32 GetOption4() const override;

private:
    GS::UniString degreeSign;
    GS::UniString minuteSign;
    GS::UniString secondSign;
    GS::UniString gradianSign;
    GS::UniString radianSign;
    GS::UniString northSign;
    GS::UniString southSign;
    GS::UniString eastSign;
    GS::UniString westSign;
};
