// Text keys ordered and grouped as the database does with Windows-1252 columns.

#include "TextoOrdenado.h"

#include <gtest/gtest.h>

using namespace qorva::pad;

TEST(TextoOrdenado, OrdersAndGroupsAsTheDatabase)
{
    const TextoOrdenado nulo;
    auto t = [](const char *utf8) { return TextoOrdenado::valor(QString::fromUtf8(utf8)); };
    struct Caso {
        TextoOrdenado a, b;
        int esperado; // -1 a before b, 0 one key, 1 a after b
    };
    const Caso casos[] = {
        {nulo, t(""), -1},          // NULL before any text, the empty one too
        {nulo, nulo, 0},
        {t("A"), t("A  "), 0},      // trailing blanks do not count
        {t(""), t(" "), 0},
        {t("A"), t("AB"), -1},
        {t("10"), t("9"), -1},      // text, not numbers
        {t("A\t"), t("A"), -1},     // the shorter goes on as blanks, above a tab
        {t("Z"), t("a"), -1},
        {t("z"), t("€"), -1},       // 0x80 in Windows-1252
        {t("€"), t("Á"), -1},       // 0x80 before 0xC1, though U+20AC is above U+00C1
        {t("Á"), t("ü"), -1},
    };
    for (const Caso &c : casos) {
        const auto r = c.a <=> c.b;
        const int obtido = r < 0 ? -1 : r > 0 ? 1 : 0;
        EXPECT_EQ(obtido, c.esperado) << c.a.texto.toStdString() << " / " << c.b.texto.toStdString();
        const auto inverso = c.b <=> c.a;
        EXPECT_EQ(inverso < 0 ? -1 : inverso > 0 ? 1 : 0, -c.esperado);
        EXPECT_EQ(c.a == c.b, c.esperado == 0);
    }
}
