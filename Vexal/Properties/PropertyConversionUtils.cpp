/*
 * Answers the host's questions about signs, separators and options with fixed values. The nine
 * signs are texts built once in the constructor and lent out by reference, so they last no longer
 * than the object, which has to outlive the parse it is lent to. The separators and the option
 * numbers are made in each call.
 */
#include "Vexal/Properties/PropertyConversionUtils.hpp"

PropertyConversionUtils::PropertyConversionUtils() :
    degreeSign(u"\u00B0"),
    minuteSign("'"),
    secondSign("\""),
    gradianSign("G"),
    radianSign("R"),
    northSign("N"),
    southSign("S"),
    eastSign("E"),
    // Lower case, as the users of the bearings write it, while the other directions are upper case.
    westSign("w")
{
}

PropertyConversionUtils::~PropertyConversionUtils() = default;

const GS::UniString& PropertyConversionUtils::GetDegreeSign() const
{
    return degreeSign;
}

// Gives the same member as GetDegreeSign, so both questions get one spelling of the sign.
const GS::UniString& PropertyConversionUtils::GetDegreeSignVariant() const
{
    return degreeSign;
}

const GS::UniString& PropertyConversionUtils::GetMinuteSign() const
{
    return minuteSign;
}

const GS::UniString& PropertyConversionUtils::GetSecondSign() const
{
    return secondSign;
}

const GS::UniString& PropertyConversionUtils::GetGradianSign() const
{
    return gradianSign;
}

const GS::UniString& PropertyConversionUtils::GetRadianSign() const
{
    return radianSign;
}

const GS::UniString& PropertyConversionUtils::GetNorthSign() const
{
    return northSign;
}

const GS::UniString& PropertyConversionUtils::GetSouthSign() const
{
    return southSign;
}

const GS::UniString& PropertyConversionUtils::GetEastSign() const
{
    return eastSign;
}

const GS::UniString& PropertyConversionUtils::GetWestSign() const
{
    return westSign;
}

GS::uchar_t PropertyConversionUtils::GetDecimalSeparator() const
{
    return u'.';
}

// Answered by value, so the caller owns the text and it does not depend on this object's life.
GS::UniString PropertyConversionUtils::GetDigitGroupSeparator() const
{
    return GS::UniString(" ");
}

Int32 PropertyConversionUtils::GetOption1() const
{
    return 0;
}

Int32 PropertyConversionUtils::GetOption2() const
{
    return 0;
}

Int32 PropertyConversionUtils::GetOption3() const
{
    return 0;
}

Int32 PropertyConversionUtils::GetOption4() const
{
    return 0;
}
