#pragma once

#include <QRect>
#include <QString>

class QPainter;

// Draws text centred in rect: word-wrapped as a centred block when multiLine, else one elided line.
void DrawTextCentered(QPainter& painter, const QString& text, const QRect& rect, bool multiLine);
