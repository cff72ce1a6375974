#pragma once

// Plane transformations of the kit: a 2x2 linear part and an offset, and the angle by which a
// transformation turns the plane.

#include "Geometry/PlaneGeometry.hpp"

#include <cmath>

namespace Geometry {

class Matrix22 {
public:
    Matrix22() = default;

    // The matrix whose columns are the two vectors.
    static Matrix22 ColVectorsMatrix(const Coord& column0, const Coord& column1)
    {
        Matrix22 matrix;
        matrix.cells_[0][0] = column0.x;
        matrix.cells_[1][0] = column0.y;
        matrix.cells_[0][1] = column1.x;
        matrix.cells_[1][1] = column1.y;
        return matrix;
    }

    double Get(int row, int column) const { return cells_[row][column]; }

private:
    double cells_[2][2] = {{1.0, 0.0}, {0.0, 1.0}};
};

class Transformation2D {
public:
    Transformation2D() = default;
    Transformation2D(const Matrix22& matrix, const Coord& offset) : matrix_(matrix), offset_(offset) {}

    const Matrix22& GetMatrix() const { return matrix_; }
    const Coord& GetOffset() const { return offset_; }

    Coord Apply(const Coord& point) const
    {
        return {matrix_.Get(0, 0) * point.x + matrix_.Get(0, 1) * point.y + offset_.x,
                matrix_.Get(1, 0) * point.x + matrix_.Get(1, 1) * point.y + offset_.y};
    }

private:
    Matrix22 matrix_;
    Coord offset_;
};

// The direction, in radians from -pi to pi, into which the transformation turns the x axis; the
// offset plays no part.
inline double TranAngle(const Transformation2D& transformation)
{
    const Matrix22& matrix = transformation.GetMatrix();
    return std::atan2(matrix.Get(1, 0), matrix.Get(0, 0));
}

}  // namespace Geometry
