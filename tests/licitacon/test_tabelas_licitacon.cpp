/*
 * Checks the LicitaCon lookup functions by running tables of literal inputs and comparing the text
 * that comes back. Judgement, object, regime, guarantee and legal-basis codes come straight from
 * function calls, while the modality code is an SQL fragment and has to be run by a database. Much
 * of the weight is on inputs that match nothing: they must give an empty code, or a bare separator
 * in the regime and guarantee fields. How strictly text is matched differs by function, so a row
 * with odd spacing or case pins down that function's own rule.
 */
#include "TabelasLicitaCon.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

using namespace qorva::licitacon;

namespace {

struct CasoJulgamento {
    // The expected value `par` joins two codes with a dot, criterion first and object second.
    // `obra` is "S" or "N", and an empty `numero` means no object number is given.
    const char *modalidade, *obra, *numero, *criterio, *par;
};

TEST(TabelasLicitaCon, JulgamentoEObjeto)
{
    // A filled number normally replaces the object the modality would give: CNV alone yields PER,
    // but with "3" it yields CSE. The criterion half can also depend on the modality, as the
    // unrecognised "qualquer texto" becomes MPR under PRP and MDE under RDE. An unknown object
    // number keeps the dot ("MPR."), whereas an unknown modality empties the whole result.
    const CasoJulgamento casos[] = {
        {"CNV", "N", "", "maior preco global", "MLO.PER"},
        {"CNV", "N", "3", "maior preco global", "MLO.CSE"}, // the number wins, but for TMP
        {"TMP", "N", "3", "maior preco unitario", "MLO.PER"},
        {"TMP", "N", "3", "menor preco unitario", "MPR.CSE"},
        {"RIN", "S", "", "melhor tecnica", "MTC.OSE"},
        {"RIN", "N", "", "maior preco global", "MLO.ALB"},
        {"CHP", "S", "", "menor preco unitario", "MPR.CSE"},
        {"CHP", "N", "", "tecnica e preco", "TPR.CSE"},
        {"CNS", "N", "", "menor preco unitario", "MTC.OUS"},
        {"CNS", "S", "", "", "MTC.OSE"},
        {"RDC", "N", "", "melhor tecnica", "MTC.OUS"},
        {"RDC", "S", "", "maior desconto", "MDE.OSE"},
        {"CNC", "N", "", "maior desconto", "MDE.CSE"},
        {"PRE", "N", "6", "menor preco unitario", "MPR.OSE"},
        {"PRP", "N", "", "qualquer texto", "MPR.CSE"},
        {"RDE", "N", "", "qualquer texto", "MDE.CSE"},
        {"RDE", "N", "", "melhor tecnica", "MTC.OUS"},
        {"EST", "N", "", "melhor tecnica", "MTC.CSE"},
        {"PDE", "N", "", "menor acrescimo", "MTX.CSE"},
        {"CPC", "S", "", "menor preco unitario", "NSA.OUS"},
        {"CPP", "N", "", "", "NSA.COM"},
        {"LEI", "N", "2", "", "MLO.COM"},
        {"LEE", "N", "", "", "MLO.ALB"},
        {"MAI", "N", "", "", "NSA.OUS"},
        {"RPO", "S", "", "", "NSA.OSE"},
        {"PRE", "N", "10", "menor preco unitario", "MPR."}, // number outside the table
        {"PRE", "N", "", "MENOR PRECO GLOBAL", "MPR.CSE"},   // criterion compared in lower case
        {"DPV", "N", "", "menor preco unitario", ""},
        {"", "N", "", "menor preco unitario", ""},
        {"PRE ", "N", "", "menor preco unitario", ""}, // compared exactly as the statement gives it
    };
    // The streamed inputs identify the failing row, and EXPECT_EQ lets the remaining rows run
    // after a failure.
    for (const auto &c : casos)
        EXPECT_EQ(RetornaJulgamentoObjeto(c.modalidade, c.obra, c.numero, c.criterio), QString(c.par))
            << c.modalidade << " / " << c.obra << " / " << c.numero << " / " << c.criterio;
}

TEST(TabelasLicitaCon, TipoObjetoPorNumero)
{
    // The number is matched as text, not as a value, so "01" and " 1" find nothing although "1" is
    // ALB. The sequence has a gap: "10" has no code between "9" and "11".
    const std::pair<const char *, const char *> casos[] = {
        {"1", "ALB"}, {"2", "COM"}, {"3", "CSE"}, {"4", "CON"}, {"5", "LOC"}, {"6", "OSE"}, {"7", "OUS"},
        {"8", "PER"}, {"9", "PRI"}, {"11", "PPP"}, {"12", "COL"}, {"10", ""}, {"13", ""}, {"", ""},
        {"01", ""}, {" 1", ""}, {"0", ""}};
    for (const auto &[numero, codigo] : casos)
        EXPECT_EQ(RetornaTipoObjeto(numero), QString(codigo)) << numero;
}

struct CasoRegime {
    // `regime` and `garantia` hold the expected field including its closing "|", so an empty field
    // is "|" and not an empty string.
    const char *objeto, *modalidade, *execucao, *percentual, *regime, *garantia;
};

TEST(TabelasLicitaCon, RegimeDeExecucaoEGarantia)
{
    // The regime is the first letter of the execution text after trimming and upper-casing, so "
    // c" gives "C|". It is kept only when object and modality also accept it: G passes for OSE
    // with PRE but not with MAI. Percentages are written with a decimal comma and no trailing
    // zeros, "2.50" becoming "2,5", and 123456.78 ends as 123456 instead of rounding up to 123457.
    const CasoRegime casos[] = {
        {"OSE", "RDC", "C - Contratação integrada", "5.00", "C|", "5|"},
        {"OSE", "PRE", "C - Contratação integrada", "5.00", "|", "|"}, // PRE not allowed with C
        {"OUS", "EST", "S - Semi-integrada", "5.00", "S|", "|"},       // guarantee only for works
        {"OUS", "PRE", "S - Semi-integrada", "5.00", "|", "|"},
        {"OSE", "PRE", "g - empreitada por preço global", "", "G|", "|"},
        {"OSE", "RPO", "U - empreitada por preço unitário", "", "U|", "|"},
        {"OSE", "ESE", "T", "", "T|", "|"},
        {"OSE", "MAI", "G", "", "|", "|"},
        {"OSE", "CNS", "G", "", "|", "|"},
        {"OSE", "RDC", "X - outro", "5", "|", "|"},
        {"OSE", "RDC", "", "5", "|", "|"},
        {"CSE", "RDC", "C", "5", "|", "|"},
        {"", "RDC", "C", "5", "|", "|"}, // no object number: no object code
        {"OSE", " rdc ", "  c", "2.50", "C|", "2,5|"},
        {"OSE", "RDE", "C", "123456.78", "C|", "123456|"},
        {"OSE", "RDC", "C", "7,25", "C|", "7,25|"},
        // A percentage that cannot be read leaves the field empty, never a zero.
        {"OSE", "RDC", "C", "", "C|", "|"},
        {"OSE", "RDC", "C", "abc", "C|", "|"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(RetornaRegimeExecucao(c.objeto, c.modalidade, c.execucao), QString(c.regime))
            << c.objeto << " / " << c.modalidade << " / " << c.execucao;
        // Takes the same three inputs as the regime plus the percentage, so a row can expect a
        // filled regime beside an empty guarantee.
        EXPECT_EQ(RetornaPercGarantia(c.objeto, c.modalidade, c.execucao, c.percentual), QString(c.garantia))
            << c.objeto << " / " << c.modalidade << " / " << c.execucao << " / " << c.percentual;
    }
}

// The percentage the field needs but cannot read is a finding of the file.
TEST(TabelasLicitaCon, PercentualDeGarantiaIlegivel)
{
    const struct {
        const char *objeto, *modalidade, *execucao, *percentual;
        // True only when the guarantee field applies and its text is not a number.
        // RetornaPercGarantia gives "|" both for "abc" and for a field that does not apply, so
        // this flag is what tells the two apart. A readable "0" is not a finding.
        bool ilegivel;
    } casos[] = {
        {"OSE", "RDC", "C", "", true},        {"OSE", "RDC", "C", "  ", true},
        {"OSE", "RDC", "C", "abc", true},     {"OSE", "RDC", "C", "5%", true},
        {"OSE", "RDC", "C", "5.00", false},   {"OSE", "RDC", "C", "7,25", false},
        {"OSE", "RDC", "C", "0", false},      {"OSE", "PRE", "C", "", false}, // field not used
        {"CSE", "RDC", "C", "abc", false},    {"OSE", "RDC", "G", "", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(PercGarantiaIlegivel(c.objeto, c.modalidade, c.execucao, c.percentual), c.ilegivel)
            << c.objeto << " / " << c.modalidade << " / " << c.execucao << " / " << c.percentual;
}

TEST(TabelasLicitaCon, ListasEIndices)
{
    // The result is a zero-based position, and case and outer blanks are ignored.
    EXPECT_EQ(IndiceTexto({"C", "G", "I"}, " g "), 1);
    // List entries are trimmed too, not just the text being looked up.
    EXPECT_EQ(IndiceTexto({" a ", "b"}, "A"), 0);
    EXPECT_EQ(IndiceTexto({"C", "G"}, "X"), -1);
    EXPECT_EQ(IndiceTexto({"C", "G"}, ""), -1);

    EXPECT_TRUE(Listado("RPO", "RPO"));
    // Blanks inside the code are dropped as well, so " R PO " is compared as RPO.
    EXPECT_TRUE(Listado(" R PO ", "CHP,RPO"));
    EXPECT_TRUE(Listado("PRI", "PRD,PRI,CHP,PDE"));
    EXPECT_FALSE(Listado("CNS", "CNC,PRE"));
    // An empty code must be refused explicitly by any substring-style search, since an empty text
    // is contained in every string.
    EXPECT_FALSE(Listado("", "RPO"));
    EXPECT_FALSE(Listado("   ", "RPO"));
}

// The modality code as the statements compute it from CADLIC.ESPECIETCE: an
// empty text, not blanks, for a number without a code.
TEST(TabelasLicitaCon, SiglaDaModalidadeNasInstrucoes)
{
    qorva::test::BaseDeTeste base;
    // 0 and 23 are the numbers without a code; the others map to one.
    const std::pair<qint64, const char *> casos[] = {{1, "CHP"}, {13, "RPO"}, {22, "DPV"}, {0, ""}, {23, ""}};
    for (const auto &[especie, sigla] : casos) {
        // The derived table supplies a one-row ESPECIETCE column under the alias x, so the
        // fragment can be tested without a CADLIC record. RDB$DATABASE is Firebird's single-row
        // system table, and the CAST gives the bound parameter a type the server could not infer
        // from a bare placeholder.
        const auto r = base.db().primeiro({QStringLiteral("SELECT ") + ModalidadeSql(QStringLiteral("x.ESPECIETCE")) +
                                            QStringLiteral(" FROM (SELECT CAST(? AS INTEGER) AS ESPECIETCE "
                                                           "FROM RDB$DATABASE) x"),
                                        {especie}});
        // ASSERT leaves the test here if no row came back, before the optional is dereferenced
        // below.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->texto(0), QString::fromLatin1(sigla)) << especie;
    }
}

TEST(TabelasLicitaCon, FundamentacaoPorTextoExato)
{
    // The whole text is the key, so the code is not cut from its prefix: "A24I" alone gives
    // nothing, and the text starting with A17II gives OUTD. Case counts, and so does the ordinal
    // sign (º) against the degree sign (°), which look alike but are different characters.
    // Retyping or normalising a row can therefore change its result.
    const std::pair<const char *, const char *> casos[] = {
        {"A17II(Art. 17, inc. II, alinea \"a\", da 8.666/93)", "OUTD"},
        {"Lei 13.979/2020(Art. 4º)", "OUTD"},
        {"Chamada Publica - Lei Federal 11.947/2009", "OUTC"},
        {"A24I(Art. 24, inc. I, da Lei nº 8.666/93)", "A24I"},
        {"A24III(Art. 24, inc. III, da Lei n° 8.666/93)", "A24III"}, // degree sign, as the suite offers it
        {"A24III(Art. 24, inc. III, da Lei nº 8.666/93)", ""},
        {"A28I(Art. 28, § 3º, inc. I, da Lei n° 13.303/2016)", "A28I"},
        {"A29XV(Art. 29, inc.XV, da Lei n° 13.303/2016)", "A29XV"},
        {"A30IIA(Art. 30, inc. II, alínea \"a\" da Lei n° 13.303/2016)", "A30IIA"},
        {"A25CAPT(Art. 25, \"caput\", da Lei nº 8.666/93)", "A25CAPT"},
        {"A31(Art.31 da Lei nº 13.019/14)", "A31"},
        {"A24I", ""},
        {"a24i(Art. 24, inc. I, da Lei nº 8.666/93)", ""},
        {"", ""},
    };
    // The literals hold accented letters and signs, so they are decoded as UTF-8; a Latin-1
    // decoding would split those characters and the exact match would miss.
    for (const auto &[texto, codigo] : casos)
        EXPECT_EQ(CodigoFundamentacao(QString::fromUtf8(texto)), QString(codigo)) << texto;
}

} // namespace
