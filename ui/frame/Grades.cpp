/*
 * Turns amounts into the text accountants read and widens grid columns up to their captions.
 */
#include "Grades.h"

#include <QHeaderView>
#include <QTableView>

namespace qorva {

QString ValorContabil(const Decimal &valor)
{
    QString t = valor.formata(2, QLatin1Char(','));
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    const int virgula = t.indexOf(QLatin1Char(','));
    // Works from the right, so positions still to come don't shift: 1815803,22 gets dots at 4,
    // then at 1.
    for (int i = (virgula < 0 ? t.size() : virgula) - 3; i > 0; i -= 3)
        t.insert(i, QLatin1Char('.'));
    return negativo ? QLatin1Char('-') + t : t;
}

void AjustaCabecalhos(QTableView *grade)
{
    QHeaderView *h = grade->horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        const int caption = h->sectionSizeHint(c);
        if (grade->columnWidth(c) < caption)
            grade->setColumnWidth(c, caption);
    }
}

} // namespace qorva
