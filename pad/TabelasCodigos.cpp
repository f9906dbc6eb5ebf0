/*
 * Describes seven code tables as data, and reads, checks and writes their rows from that
 * description. Each DefinicaoTabela lists its columns in one order, which the SQL text, the bound
 * values and the read results all follow. A row maps column names to text and is turned into
 * database values only when it is written or searched for. It comes from NovaLinha or
 * CarregaTabela and has to pass ChecaLinha before it is saved, since the writing functions do not
 * check it. Changes and deletions find their row by the values it was read with.
 */
#include "TabelasCodigos.h"

#include "funcoes.h"

#include <stdexcept>

namespace qorva::pad {

namespace {

ColunaCodigo inteiro(const QString &nome, int tamanho) { return {nome, tamanho, true}; }
ColunaCodigo texto(const QString &nome, int tamanho) { return {nome, tamanho, false}; }

// Year, scope kind and scope code close every table.
DefinicaoTabela tabela(TabelaCodigo id, const char *nome, const QString &aba, const char *sufixo,
                       const QString &painel, const char *grade, const char *nomePainel, const char *prefixo,
                       const char *escopo, std::vector<ColunaCodigo> meio, QStringList chave, const QString &msgAno)
{
    // The char names are plain ASCII, for which fromLatin1 is enough; captions with accents come
    // in as QString.
    const QString p = QString::fromLatin1(prefixo);
    DefinicaoTabela d;
    d.id = id;
    d.tabela = QString::fromLatin1(nome);
    d.aba = aba;
    d.sufixo = QString::fromLatin1(sufixo);
    d.painel = painel;
    d.grade = QString::fromLatin1(grade);
    d.nomePainel = QString::fromLatin1(nomePainel);
    // The year and type columns are the prefix plus a fixed ending: FUNC gives FUNCANO and
    // FUNCTIPO. The scope column is passed whole because its ending varies, as in FUNCCODENTGRP
    // and SUBFUNCENTGRP.
    d.colAno = p + QStringLiteral("ANO");
    d.colTipo = p + QStringLiteral("TIPO");
    d.colEscopo = QString::fromLatin1(escopo);
    d.colunas.push_back(inteiro(d.colAno, 4));
    for (auto &c : meio)
        d.colunas.push_back(std::move(c));
    d.colunas.push_back(texto(d.colTipo, 1));
    d.colunas.push_back(inteiro(d.colEscopo, 9));
    // CarregaTabela sorts by this key, year first. For UnidOrcam it is UNIANO, UNICOD, UNICODORC,
    // UNITIPO, UNICODENTGRP.
    d.chave = QStringList{d.colAno} + chave + QStringList{d.colTipo, d.colEscopo};
    d.msgAno = msgAno;
    return d;
}

// Returns the trimmed text, not a yes or no; callers test it with isEmpty. A column the row lacks
// reads as empty, the same as one holding only blanks.
QString vazio(const LinhaCodigo &l, const QString &coluna) { return l.value(coluna).trimmed(); }

// Takes ASCII 0 to 9 only, while QChar::isDigit would also take digits of other scripts. An empty
// text passes, so callers deal with emptiness separately.
bool soDigitos(const QString &v)
{
    for (const QChar c : v)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The code columns of a table that hold digits only, with how the messages name them.
std::vector<std::pair<QString, QString>> colunasNumericas(TabelaCodigo t)
{
    // The definitions declare these columns as text, so valorColuna would pass letters straight
    // through; ChecaLinha uses this list to catch them.
    switch (t) {
    case TabelaCodigo::Funcao:
        return {{QStringLiteral("FUNCCOD"), QStringLiteral("código da função")}};
    case TabelaCodigo::Orgao:
        return {{QStringLiteral("ORGCOD"), QStringLiteral("código do orgão")}};
    case TabelaCodigo::Programa:
        return {{QStringLiteral("PROGCOD"), QStringLiteral("código do programa")}};
    case TabelaCodigo::ProjAtiv:
        return {{QStringLiteral("PROJCOD"), QStringLiteral("código do projeto\\atividade")}};
    case TabelaCodigo::Rubrica:
        return {{QStringLiteral("RUBRCOD"), QStringLiteral("código da rubrica")},
                {QStringLiteral("RUBRNUMNIVEL"), QStringLiteral("número do nível da rubrica")}};
    case TabelaCodigo::SubFuncao:
        return {{QStringLiteral("SUBFUNCCOD"), QStringLiteral("código da subfunção")}};
    case TabelaCodigo::UnidOrcam:
        return {{QStringLiteral("UNICOD"), QStringLiteral("código do orgão")},
                {QStringLiteral("UNICODORC"), QStringLiteral("código da unidade orçamentária")}};
    }
    return {};
}

db::Valor valorColuna(const ColunaCodigo &c, const LinhaCodigo &l)
{
    const QString v = l.value(c.nome);
    if (c.inteiro) {
        bool ok = false;
        const qint64 n = v.trimmed().toLongLong(&ok);
        // A value that is not a number reaches the database as one it refuses.
        return ok ? db::Valor(n) : db::Valor(db::Nulo{});
    }
    // Text is bound exactly as held, so that condicaoLinha compares with what was read; only
    // numbers are trimmed.
    return v;
}

QString listaColunas(const DefinicaoTabela &d)
{
    QStringList l;
    for (const auto &c : d.colunas)
        l << c.nome;
    return l.join(QStringLiteral(", "));
}

// "A = ?" for every column, with the row's value, joined by sep.
db::Sql porColuna(const DefinicaoTabela &d, const LinhaCodigo &l, const QString &sep)
{
    // Each term carries its own value, so question marks and values stay in step however the terms
    // are joined: AlteraLinha uses commas for SET, condicaoLinha uses AND for WHERE.
    std::vector<db::Sql> termos;
    for (const auto &c : d.colunas)
        termos.emplace_back(c.nome + QStringLiteral(" = ?"), db::Valores{valorColuna(c, l)});
    return db::Sql::junta(termos, sep);
}

// "A = ? AND B = ?" over every column: the row as it was read.
db::Sql condicaoLinha(const DefinicaoTabela &d, const LinhaCodigo &l)
{
    // All columns take part, not only the key, so a row whose name alone was changed in the
    // meantime no longer matches.
    return porColuna(d, l, QStringLiteral(" AND "));
}

} // namespace

const std::vector<DefinicaoTabela> &TabelasCodigos()
{
    // Built once at the first call and kept until the program ends, so the references Definicao
    // hands out stay valid.
    static const std::vector<DefinicaoTabela> v = [] {
        using T = TabelaCodigo;
        std::vector<DefinicaoTabela> t;
        // The order of these push_back calls must follow the values of TabelaCodigo, because
        // Definicao uses the value as an index; swapping two would send rows to the wrong table.
        t.push_back(tabela(T::Funcao, "QORVA_FUNCAO", QStringLiteral("Função"), "Funcao", QStringLiteral("Função"),
                           "dgFuncao", "pnFuncao", "FUNC", "FUNCCODENTGRP",
                           {texto("FUNCCOD", 2), texto("FUNCNOME", 80)}, {QStringLiteral("FUNCCOD")},
                           QStringLiteral("Informe o ano da função !")));
        t.push_back(tabela(T::Orgao, "QORVA_ORGAO", QStringLiteral("Orgão"), "Orgao", QStringLiteral("Orgão"),
                           "dgOrgao", "pnOrgao", "ORG", "ORGCODENTGRP", {texto("ORGCOD", 2), texto("ORGNOME", 80)},
                           {QStringLiteral("ORGCOD")}, QStringLiteral("Informe o ano do orgão !")));
        t.push_back(tabela(T::Programa, "QORVA_PROGRAMA", QStringLiteral("Programa"), "Programa",
                           QStringLiteral("Programa"), "dgPrograma", "pnPrograma", "PROG", "PROGCODENTGRP",
                           {texto("PROGCOD", 4), texto("PROGNOME", 80)}, {QStringLiteral("PROGCOD")},
                           QStringLiteral("Informe o ano do programa !")));
        t.push_back(tabela(T::ProjAtiv, "QORVA_PROJATIV", QStringLiteral("Projeto\\Atividade"), "ProjAtiv",
                           QStringLiteral("ProjetoAtividade"), "dgProjAtiv", "pnProjAtiv", "PROJ", "PROJCODENTGRP",
                           {texto("PROJCOD", 5), texto("PROJNOME", 80), texto("PROJINDENT", 2)},
                           {QStringLiteral("PROJCOD")}, QStringLiteral("Informe o ano do projeto/atividade !")));
        t.push_back(tabela(T::Rubrica, "QORVA_RUBRICA", QStringLiteral("Rubrica"), "Rubrica",
                           QStringLiteral("Rubrica"), "dgRubrica", "pnRubrica", "RUBR", "RUBRCODENTGRP",
                           {texto("RUBRCOD", 15), texto("RUBRNOME", 110), texto("RUBRTPNIVEL", 1),
                            texto("RUBRNUMNIVEL", 2)},
                           {QStringLiteral("RUBRCOD")}, QStringLiteral("Informe o ano da rubrica !")));
        t.push_back(tabela(T::SubFuncao, "QORVA_SUBFUNCAO", QStringLiteral("Subfunções"), "SubFunc",
                           QStringLiteral("SubFunção"), "dgSubFuncao", "pnSubFuncoes", "SUBFUNC", "SUBFUNCENTGRP",
                           {texto("SUBFUNCCOD", 3), texto("SUBFUNCNOME", 80)}, {QStringLiteral("SUBFUNCCOD")},
                           QStringLiteral("Informe o ano da subfunção !")));
        t.push_back(tabela(T::UnidOrcam, "QORVA_UNIORCAM", QStringLiteral("Unidades orçamentárias"), "UnidOrc",
                           QStringLiteral("UnidOrcam"), "dgUnidOrcam", "pnUnidOrcam", "UNI", "UNICODENTGRP",
                           {texto("UNICOD", 2), texto("UNICODORC", 2), texto("UNINOME", 80), texto("UNIINDENT", 2),
                            texto("UNICNPJ", 14)},
                           {QStringLiteral("UNICOD"), QStringLiteral("UNICODORC")},
                           QStringLiteral("Informe o ano da unidade orçamentária !")));
        return t;
    }();
    return v;
}

// at throws std::out_of_range for a value beyond the list instead of reading past its end.
const DefinicaoTabela &Definicao(TabelaCodigo t) { return TabelasCodigos().at(static_cast<std::size_t>(t)); }

const std::vector<OpcaoCodigo> &IdentificadoresUnidade()
{
    static const std::vector<OpcaoCodigo> v = [] {
        // The position gives the code, so a new text belongs at the end: one put in the middle
        // would shift the codes after it and change what saved codes mean.
        const char *textos[] = {"Prefeitura Municipal",
                                "Câmara Municipal",
                                "Secretaria da Educação",
                                "Secretaria da Saúde",
                                "RPPS (exceto Autarquia)",
                                "Autarquia (exceto RPPS)",
                                "Autarquia (RPPS)",
                                "Fundação",
                                "Empresa Estatal Dependente",
                                "Empresa Estatal Não Dependente",
                                "Consórcio",
                                "Outras"};
        std::vector<OpcaoCodigo> l;
        int i = 1;
        for (const char *t : textos) {
            // Two digits, filled with a zero: the eighth text gets code 08 and is shown as "08 -
            // Fundação".
            const QString codigo = QStringLiteral("%1").arg(i++, 2, 10, QLatin1Char('0'));
            l.push_back({codigo, codigo + QStringLiteral(" - ") + QString::fromUtf8(t)});
        }
        return l;
    }();
    return v;
}

const std::vector<OpcaoCodigo> &IdentificadoresProjAtiv()
{
    static const std::vector<OpcaoCodigo> v = {{QStringLiteral("01"), QStringLiteral("01 - RPPS")},
                                               {QStringLiteral("02"), QStringLiteral("02 - Demais Proj./Ativ./Op. Esp")}};
    return v;
}

const std::vector<OpcaoCodigo> &TiposNivelRubrica()
{
    static const std::vector<OpcaoCodigo> v = {{QStringLiteral("A"), QStringLiteral("A - Analítico")},
                                               {QStringLiteral("S"), QStringLiteral("S - Sintético")}};
    return v;
}

LinhaCodigo NovaLinha(TabelaCodigo t, int ano, const exportacao::Escopo &escopo)
{
    const DefinicaoTabela &d = Definicao(t);
    LinhaCodigo l;
    // Every column gets an entry, even an empty one, so the row has the same shape as one from
    // CarregaTabela.
    for (const auto &c : d.colunas)
        l.insert(c.nome, QString());
    l[d.colAno] = QString::number(ano);
    // Type and scope are the two values CarregaTabela filters by, so the saved row appears in the
    // list of the same scope.
    l[d.colTipo] = escopo.TipoEntidade();
    l[d.colEscopo] = QString::number(escopo.CodGrpEnt());
    return l;
}

// Collects all messages instead of stopping at the first; an empty list means nothing was objected
// to. The year comes first, then codes with other characters than digits, then missing values.
QStringList ChecaLinha(TabelaCodigo t, const LinhaCodigo &l)
{
    const DefinicaoTabela &d = Definicao(t);
    QStringList m;
    const QString ano = vazio(l, d.colAno);
    if (ano.isEmpty())
        m << d.msgAno;
    else if (ano.size() < 4 || !soDigitos(ano))
        m << QStringLiteral("Informe o ano com 4 dígitos !");
    // The files write these columns as zero-filled numbers: a letter would
    // come out as a zero.
    for (const auto &[coluna, nome] : colunasNumericas(t)) {
        // An empty code is left to exige below, so it gets the message about the missing value and
        // not this one as well.
        const QString v = vazio(l, coluna);
        if (!v.isEmpty() && !soDigitos(v))
            m << QStringLiteral("Informe somente números no %1 !").arg(nome);
    }

    auto exige = [&](const char *coluna, const QString &mensagem) {
        if (vazio(l, QString::fromLatin1(coluna)).isEmpty())
            m << mensagem;
    };
    switch (t) {
    case TabelaCodigo::Funcao:
        exige("FUNCCOD", QStringLiteral("Informe o código da função !"));
        exige("FUNCNOME", QStringLiteral("Informe o nome da função !"));
        break;
    case TabelaCodigo::Orgao:
        exige("ORGCOD", QStringLiteral("Informe o código do orgão !"));
        exige("ORGNOME", QStringLiteral("Informe o nome do orgão  !"));
        break;
    case TabelaCodigo::Programa:
        exige("PROGCOD", QStringLiteral("Informe o código do programa !"));
        exige("PROGNOME", QStringLiteral("Informe o nome do programa !"));
        break;
    case TabelaCodigo::ProjAtiv:
        exige("PROJCOD", QStringLiteral("Informe o código do projeto\\atividade !"));
        exige("PROJNOME", QStringLiteral("Informe o nome do projeto\\atividade !"));
        exige("PROJINDENT", QStringLiteral("Informe o identificador do projeto\\atividade !"));
        break;
    case TabelaCodigo::Rubrica:
        exige("RUBRCOD", QStringLiteral("Informe o código da rubrica !"));
        exige("RUBRNOME", QStringLiteral("Informe o nome da rubrica !"));
        exige("RUBRTPNIVEL", QStringLiteral("Informe o tipo de nível da rubrica !"));
        exige("RUBRNUMNIVEL", QStringLiteral("Informe o número do nível da rubrica !"));
        break;
    case TabelaCodigo::SubFuncao:
        exige("SUBFUNCCOD", QStringLiteral("Informe o código da subfunção !"));
        exige("SUBFUNCNOME", QStringLiteral("Informe o nome da subfunção !"));
        break;
    case TabelaCodigo::UnidOrcam: {
        exige("UNICOD", QStringLiteral("Informe o código do orgão !"));
        exige("UNICODORC", QStringLiteral("Informe o código da unidade orçamentária !"));
        exige("UNINOME", QStringLiteral("Informe o nome da unidade orçamentária !"));
        exige("UNIINDENT", QStringLiteral("Informe o identificador da unidade orçamentária !"));
        // At most one CNPJ message is given. The length is tested first, so ValidaCNPJ only sees
        // texts of 14 characters or more.
        const QString cnpj = vazio(l, QStringLiteral("UNICNPJ"));
        if (cnpj.isEmpty())
            m << QStringLiteral("Informe o CNPJ da unidade orçamentária !");
        else if (cnpj.size() < 14)
            m << QStringLiteral("CNPJ Inválido !!!");
        else if (!ValidaCNPJ(cnpj))
            m << QStringLiteral("CNPJ Inválido !!!");
        break;
    }
    }
    return m;
}

std::vector<LinhaCodigo> CarregaTabela(db::Conexao &db, TabelaCodigo t, const exportacao::Escopo &escopo)
{
    const DefinicaoTabela &d = Definicao(t);
    QStringList ordem;
    for (const QString &c : d.chave)
        ordem << c;
    // Only names from the definition are joined into the SQL; the scope's values are bound. The
    // year is not filtered, so all years of the scope come back, in year order because the key
    // begins with it.
    const QString sql = QStringLiteral("SELECT ") + listaColunas(d) + QStringLiteral(" FROM ") + d.tabela +
                        QStringLiteral(" WHERE ") + d.colTipo + QStringLiteral(" = ? AND ") + d.colEscopo +
                        QStringLiteral(" = ? ORDER BY ") + ordem.join(QStringLiteral(", "));
    std::vector<LinhaCodigo> linhas;
    db.paraCada({sql, {escopo.TipoEntidade(), qint64(escopo.CodGrpEnt())}}, [&](const db::Registro &r) {
        LinhaCodigo l;
        // Result column i belongs to d.colunas[i] because listaColunas wrote the select list in
        // that order. Whole numbers become text here, and valorColuna turns them back.
        for (int i = 0; i < r.colunas(); ++i)
            l.insert(d.colunas[static_cast<std::size_t>(i)].nome,
                     d.colunas[static_cast<std::size_t>(i)].inteiro && !r.nulo(i) ? QString::number(r.inteiro(i))
                                                                                  : r.texto(i));
        linhas.push_back(std::move(l));
    });
    return linhas;
}

void InsereLinha(db::Conexao &db, TabelaCodigo t, const LinhaCodigo &linha)
{
    const DefinicaoTabela &d = Definicao(t);
    std::vector<db::Sql> valores;
    for (const auto &c : d.colunas)
        valores.emplace_back(QStringLiteral("?"), db::Valores{valorColuna(c, linha)});
    db::Transacao tr(db);
    db.executa(QStringLiteral("INSERT INTO ") + d.tabela + QStringLiteral(" (") + listaColunas(d) +
               QStringLiteral(") VALUES (") + db::Sql::junta(valores, QStringLiteral(", ")) + QStringLiteral(")"));
    tr.confirma();
}

void AlteraLinha(db::Conexao &db, TabelaCodigo t, const LinhaCodigo &original, const LinhaCodigo &nova)
{
    const DefinicaoTabela &d = Definicao(t);
    db::Transacao tr(db);
    // The new values go into SET and the old ones into WHERE, so key columns can be changed too.
    const long long n = db.executa(QStringLiteral("UPDATE ") + d.tabela + QStringLiteral(" SET ") +
                                   porColuna(d, nova, QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                                   condicaoLinha(d, original));
    // Zero means no row holds the values as read any more, for instance after another user's
    // change; more than one means identical rows. The throw comes before confirma, so the update
    // is not committed.
    if (n != 1)
        throw db::ErroBanco(kRegistroAlterado);
    tr.confirma();
}

void ExcluiLinha(db::Conexao &db, TabelaCodigo t, const LinhaCodigo &original)
{
    const DefinicaoTabela &d = Definicao(t);
    db::Transacao tr(db);
    const long long n =
        db.executa(QStringLiteral("DELETE FROM ") + d.tabela + QStringLiteral(" WHERE ") + condicaoLinha(d, original));
    // Checked before confirma, so a deletion that hit no row, or several identical ones, is not
    // committed.
    if (n != 1)
        throw db::ErroBanco(kRegistroAlterado);
    tr.confirma();
}

} // namespace qorva::pad
