/*
 * Turns one previous-year PAD file into rows of its kind's table, for one entity or group. A
 * description of the kind says which file to read, which fields go to which columns and what makes
 * up a row's key, and the later steps work from that description whatever the kind. Control runs
 * from finding the file, through the header check and the record count, to one transaction that
 * reads the keys already present and inserts the records whose key is new. Expected failures come
 * back as a refusal with a message for the user. The observer hears of the loaded table only after
 * the commit.
 */
#include "CargaArquivo.h"

#include "TrataErro.h"

#include "LayoutsPAD.h"

#include <QDir>
#include <QSet>

#include <functional>
#include <stdexcept>

namespace qorva::pad {

namespace {

// How a field's characters become the column's value. valorDoCampo applies it, after the sign
// check that all four share. Codigo keeps the blanks that Texto drops; in a key, parteChave
// disregards the trailing ones.
enum class Conversao {
    Codigo,  // as it stands
    Texto,   // blanks removed at both ends
    Inteiro, // a year
    Valor,   // a 13-character amount
};

// One field of the file and the column it fills. The order of these entries becomes the order of
// the insert's columns and of each row's values.
struct Mapa {
    QString campo;  // of the layout
    QString coluna; // of the table
    Conversao conversao;
};

// What sets one kind of file apart from another; a new kind needs a branch in tipoCarga that fills
// this. codigo is set only by tabelaCodigo and decides which observer call ends the load.
struct TipoCarga {
    QString arquivoLido;
    const LayoutPAD *layout = nullptr;
    QString tabela;
    // These two columns stay out of the map: their values come from the chosen scope, not from the
    // file.
    QString colTipo, colEscopo;
    std::vector<Mapa> mapa;
    QStringList chave;               // columns of the map, besides type and scope
    std::optional<TabelaCodigo> codigo; // a code table
    // The trailing complement an older layout may lack ("0000" then).
    QString campoComplemento;
};

Mapa m(const char *campo, const char *coluna, Conversao c)
{
    return {QString::fromLatin1(campo), QString::fromLatin1(coluna), c};
}

// Takes the table and column names from Definicao, so that this loader and the other users of the
// table definitions agree on them. The layout is kept by address and used after this call returns,
// so it must refer to an object that lives on.
TipoCarga tabelaCodigo(TabelaCodigo t, const QString &arquivo, const LayoutPAD &layout, std::vector<Mapa> mapa)
{
    const DefinicaoTabela &d = Definicao(t);
    TipoCarga k;
    k.arquivoLido = arquivo;
    k.layout = &layout;
    k.tabela = d.tabela;
    k.colTipo = d.colTipo;
    k.colEscopo = d.colEscopo;
    k.mapa = std::move(mapa);
    // Type and scope are left out here because colunasCarga and chavesPresentes each put them at
    // the end of the key themselves; kept here, they would be there twice.
    for (const QString &c : d.chave)
        if (c != d.colTipo && c != d.colEscopo)
            k.chave << c;
    k.codigo = t;
    return k;
}

std::optional<TipoCarga> tipoCarga(const QString &Arquivo)
{
    using C = Conversao;
    // The kind is recognised in any case, "orgao.txt" as well as "ORGAO.TXT", while the code-table
    // and BVMOVANT kinds look for the file by the name just as the caller wrote it.
    const QString a = Arquivo.toUpper();
    if (a == QLatin1String("ORGAO.TXT"))
        return tabelaCodigo(TabelaCodigo::Orgao, Arquivo, LayoutORGAO(),
                            {m("ANO", "ORGANO", C::Inteiro), m("ORGAO", "ORGCOD", C::Codigo),
                             m("NOME", "ORGNOME", C::Texto)});
    if (a == QLatin1String("UNIORCAM.TXT"))
        return tabelaCodigo(TabelaCodigo::UnidOrcam, Arquivo, LayoutUNIORCAM(),
                            {m("ANO", "UNIANO", C::Inteiro), m("ORGAO", "UNICOD", C::Codigo),
                             m("UNIDADE", "UNICODORC", C::Codigo), m("NOME", "UNINOME", C::Texto),
                             m("IDENTIFICADOR", "UNIINDENT", C::Texto), m("CNPJ", "UNICNPJ", C::Texto)});
    if (a == QLatin1String("FUNCAO.TXT"))
        return tabelaCodigo(TabelaCodigo::Funcao, Arquivo, LayoutFUNCAO(),
                            {m("ANO", "FUNCANO", C::Inteiro), m("FUNCAO", "FUNCCOD", C::Codigo),
                             m("NOME", "FUNCNOME", C::Texto)});
    if (a == QLatin1String("SUBFUNC.TXT"))
        return tabelaCodigo(TabelaCodigo::SubFuncao, Arquivo, LayoutSUBFUNC(),
                            {m("ANO", "SUBFUNCANO", C::Inteiro), m("SUBFUNCAO", "SUBFUNCCOD", C::Codigo),
                             m("NOME", "SUBFUNCNOME", C::Texto)});
    if (a == QLatin1String("PROGRAMA.TXT"))
        return tabelaCodigo(TabelaCodigo::Programa, Arquivo, LayoutPROGRAMA(),
                            {m("ANO", "PROGANO", C::Inteiro), m("PROGRAMA", "PROGCOD", C::Codigo),
                             m("NOME", "PROGNOME", C::Texto)});
    if (a == QLatin1String("PROJATIV.TXT"))
        return tabelaCodigo(TabelaCodigo::ProjAtiv, Arquivo, LayoutPROJATIV(),
                            {m("ANO", "PROJANO", C::Inteiro), m("PROJATIV", "PROJCOD", C::Codigo),
                             m("NOME", "PROJNOME", C::Texto), m("IDENTIFICADOR", "PROJINDENT", C::Texto)});
    if (a == QLatin1String("RUBRICA.TXT"))
        return tabelaCodigo(TabelaCodigo::Rubrica, Arquivo, LayoutRUBRICA(),
                            {m("ANO", "RUBRANO", C::Inteiro), m("RUBRICA", "RUBRCOD", C::Codigo),
                             m("NOME", "RUBRNOME", C::Texto), m("TIPO_NIVEL", "RUBRTPNIVEL", C::Texto),
                             m("NIVEL", "RUBRNUMNIVEL", C::Texto)});
    if (a == QLatin1String("BREC_ANT.TXT")) {
        TipoCarga k;
        k.arquivoLido = QStringLiteral("BAL_REC.TXT");
        k.layout = &LayoutBAL_REC();
        k.tabela = QStringLiteral("QORVA_BREC_ANT");
        k.mapa = {m("CODRE", "CODRECEITA", C::Codigo),          m("UNIORCAM", "CODORGAO", C::Codigo),
                  m("ORCADA", "RECORCPERANT", C::Valor),        m("REALIZADA", "RECREALPERANT", C::Valor),
                  m("RECURSO_VINCULADO", "CODRECVINC", C::Codigo), m("NOMRE", "ESPECNATREC", C::Codigo),
                  m("TIPO", "TPNIVRECORC", C::Codigo),          m("NIVEL", "NUMNIVRECORC", C::Codigo),
                  m("CODRE_REF", "CARACPEC", C::Codigo)};
        // The complement is part of the key but not of the map. It gets its column because
        // campoComplemento is set just below; without that, colunasCarga would find no position
        // for it and the key would point outside the row.
        k.chave = {QStringLiteral("CODRECEITA"), QStringLiteral("CODORGAO"), QStringLiteral("CARACPEC"),
                   QStringLiteral("CODRECVINC"), QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO")};
        k.campoComplemento = QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO");
        k.colTipo = QStringLiteral("TIPO");
        k.colEscopo = QStringLiteral("CODENTGRP");
        return k;
    }
    if (a == QLatin1String("REC_ANT.TXT")) {
        static const char *const meses[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                              "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
        TipoCarga k;
        k.arquivoLido = QStringLiteral("RECEITA.TXT");
        k.layout = &LayoutRECEITA();
        k.tabela = QStringLiteral("QORVA_REC_ANT");
        k.mapa = {m("CODRE", "CODRECEITA", C::Codigo), m("UNIORCAM", "CODORGAO", C::Codigo)};
        // The field and the column are both built from the month's abbreviation: "JAN" reads
        // REALIZADA_JAN into RECREALJANPERANT. The abbreviations must therefore match the layout's
        // field names and the table's column names alike.
        for (const char *mes : meses)
            k.mapa.push_back({QStringLiteral("REALIZADA_") + QLatin1String(mes),
                              QStringLiteral("RECREAL") + QLatin1String(mes) + QStringLiteral("PERANT"), C::Valor});
        k.mapa.push_back(m("CODRE_REF", "CARACPEC", C::Codigo));
        k.mapa.push_back(m("RECURSO_VINCULADO", "CODRECVINC", C::Codigo));
        k.chave = {QStringLiteral("CODRECEITA"), QStringLiteral("CODORGAO"), QStringLiteral("CARACPEC"),
                   QStringLiteral("CODRECVINC"), QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO")};
        k.campoComplemento = QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO");
        k.colTipo = QStringLiteral("TIPO");
        k.colEscopo = QStringLiteral("CODENTGRP");
        return k;
    }
    // The text between prefix and extension is not interpreted here. The year that counts is the
    // one in the header, which leArquivo checks against the exercise before ctx.exercicio.
    if (a.startsWith(QLatin1String("BVMOVANT_")) && a.endsWith(QLatin1String(".TXT"))) {
        static const char *const bimestres[6] = {"PRI", "SEG", "TER", "QUA", "QUI", "SEX"};
        TipoCarga k;
        k.arquivoLido = Arquivo;
        k.layout = &LayoutBVMOVANT();
        k.tabela = QStringLiteral("QORVA_BVMOVANT");
        k.mapa = {m("CONTA", "CODRECEITA", C::Codigo), m("UNIORCAM", "CODORGAO", C::Codigo)};
        // Fields are numbered from 1 and columns named by ordinal: b = 0 reads DEBITO_BIM1 into
        // MOVDEBPRIBIM and CREDITO_BIM1 into MOVCREPRIBIM, and b = 5 ends with the SEX columns.
        for (int b = 0; b < 6; ++b) {
            k.mapa.push_back({QStringLiteral("DEBITO_BIM%1").arg(b + 1),
                              QStringLiteral("MOVDEB") + QLatin1String(bimestres[b]) + QStringLiteral("BIM"), C::Valor});
            k.mapa.push_back({QStringLiteral("CREDITO_BIM%1").arg(b + 1),
                              QStringLiteral("MOVCRE") + QLatin1String(bimestres[b]) + QStringLiteral("BIM"), C::Valor});
        }
        k.chave = {QStringLiteral("CODRECEITA"), QStringLiteral("CODORGAO")};
        k.colTipo = QStringLiteral("TIPO");
        k.colEscopo = QStringLiteral("CODENTGRP");
        return k;
    }
    return std::nullopt;
}

// Keys compare as the database compares them: trailing blanks do not count.
QString parteChave(const db::Valor &v)
{
    // Both the keys read from the table and those built from the file pass through the same
    // trimming. A code read as "01  " and stored as "01" thus gives "01" on both sides and is not
    // inserted again. Leading blanks still count.
    if (const auto *t = std::get_if<QString>(&v)) {
        QString s = *t;
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    }
    if (const auto *n = std::get_if<qint64>(&v))
        return QString::number(*n);
    // A value that is neither text nor a whole number gives an empty part, so an amount column put
    // in a key would not tell rows apart.
    return {};
}

QString comSeparador(const QString &pasta)
{
    // For messages only. The path is trimmed and shown with the platform's separators, and gains a
    // final one when it has none, so that a file name can follow directly.
    const QString p = QDir::toNativeSeparators(pasta.trimmed());
    return p.endsWith(QDir::separator()) ? p : p + QDir::separator();
}

// The observer's label is cleared however the load ends.
struct LegendaLimpa {
    // May be null, as the observer is optional. The object must be created before the label is
    // set, so that each later return clears it.
    ObservadorCarga *o;
    ~LegendaLimpa()
    {
        if (o)
            o->legenda(QString());
    }
};

// Where the file of a kind is: the one whose presence is checked is the one
// read. Empty path and a refusal when it cannot be had.
ResultadoAnt localiza(const ContextoCarga &ctx, const TipoCarga &k, QString &caminho)
{
    // Both ways of not having the file end as a refusal: an error raised by the search keeps its
    // own text, and an empty answer gets the message below, which names the folder and the file
    // looked for.
    try {
        caminho = LocalizaArquivoAnt(ctx.CaminhoTXTAnt, k.arquivoLido);
    } catch (const ErroAplicacao &e) {
        return {false, e.mensagem()};
    }
    if (caminho.isEmpty())
        return {false, QStringLiteral("Arquivo ") + comSeparador(ctx.CaminhoTXTAnt) + k.arquivoLido +
                           QStringLiteral(" não encontrado no diretório especificado")};
    return {};
}

// The file read whole, its header checked against the entity and the year
// before, and its records counted.
ResultadoAnt leArquivo(const ContextoCarga &ctx, const QString &caminho, std::optional<ArquivoAnterior> &arquivo,
                       int &total)
{
    // arquivo is filled here and handed back to the caller, which reads the records from it later.
    // Nothing is read again from disk between the header check and the insertion.
    try {
        arquivo = ArquivoAnterior::le(caminho);
    } catch (const ArquivoAnterior::NaoAbre &) {
        return {false, QStringLiteral("Erro na abertura do arquivo !!! ") + comSeparador(ctx.CaminhoTXTAnt)};
    } catch (const ErroAplicacao &e) {
        // Not a regular file, empty, or holding a byte no such file holds.
        return {false, e.mensagem()};
    }
    // The header is checked before the records are counted, so a file of another entity or year is
    // refused for that reason first. With exercicio 2024 the header must be of 2023.
    const ResultadoAnt cab = ValidaArquivoAnt(arquivo->cabecalho(), QDir::toNativeSeparators(caminho), ctx.CNPJ,
                                              ctx.exercicio - 1);
    if (!cab.ok)
        return cab;
    // The count is only the maximum of the progress gauge, but a failure while counting refuses
    // the file before the database is touched.
    try {
        total = arquivo->registros();
    } catch (const ErroAplicacao &e) {
        return {false, e.mensagem()};
    }
    return {};
}

// The table's columns a kind fills and where its key is among them.
struct ColunasCarga {
    QStringList colunas;         // the map's, the complement when read, type and scope
    std::vector<int> posChave;   // the key's columns among them, type and scope last
    int minimo = 0;              // the column every record must reach
    const CampoPAD *complemento = nullptr;
};

// Fixes the order that valoresDoRegistro must follow: the map's columns, the complement if the
// kind has one, then type and scope. For BREC_ANT.TXT that is nine map columns, the complement at
// position 9, type at 10 and scope at 11, and posChave becomes 0, 1, 8, 4, 9, 10, 11.
ColunasCarga colunasCarga(const TipoCarga &k)
{
    ColunasCarga c;
    // Only the trailing complement may be missing (older layouts), and is then "0000".
    for (const Mapa &m : k.mapa)
        c.minimo = std::max(c.minimo, k.layout->campo(m.campo).fim());
    if (!k.campoComplemento.isEmpty())
        c.complemento = &k.layout->campo(k.campoComplemento);
    for (const Mapa &m : k.mapa)
        c.colunas << m.coluna;
    if (c.complemento)
        c.colunas << QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO");
    c.colunas << k.colTipo << k.colEscopo;
    for (const QString &chave : k.chave)
        c.posChave.push_back(static_cast<int>(c.colunas.indexOf(chave)));
    // Type and scope were appended last, so they are found by position from the end. A column
    // added after them would shift both.
    c.posChave.push_back(static_cast<int>(c.colunas.size()) - 2);
    c.posChave.push_back(static_cast<int>(c.colunas.size()) - 1);
    return c;
}

// The keys already in the table for the scope, each as its parts joined.
QSet<QString> chavesPresentes(db::Conexao &db, const TipoCarga &k, const db::Valores &escopo)
{
    // Must run inside the transaction that reserves the table, or another load could add keys
    // between this reading and the insertion. The column order here, the key and then type and
    // scope, is the order of posChave; if they differed, no stored key would match one from the
    // file.
    QSet<QString> presentes;
    QStringList colsChave = k.chave;
    colsChave << k.colTipo << k.colEscopo;
    db.paraCada({QStringLiteral("SELECT ") + colsChave.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                    k.tabela + QStringLiteral(" WHERE ") + k.colTipo + QStringLiteral(" = ? AND ") + k.colEscopo +
                    QStringLiteral(" = ?"),
                escopo},
               [&](const db::Registro &row) {
                   QStringList partes;
                   for (int i = 0; i < row.colunas(); ++i) {
                       const db::Valor &v = row.valor(i);
                       partes << (std::holds_alternative<qint64>(v) ? QString::number(row.inteiro(i))
                                                                     : parteChave(db::Valor(row.texto(i))));
                   }
                   // The separator keeps the parts apart: "1" with "23" and "12" with "3" would
                   // otherwise both read "123". insereRegistros joins with the same character.
                   presentes.insert(partes.join(QChar(0x1f)));
               });
    return presentes;
}

// A field refused by its kind: its line, column and characters.
std::invalid_argument recusaCampo(int i, const QString &coluna, const char *motivo, const QString &campo)
{
    return std::invalid_argument(QStringLiteral("Linha %1, %2: %3 \"%4\".")
                                     .arg(i + 2)
                                     .arg(coluna, QString::fromUtf8(motivo), campo)
                                     .toStdString());
}

// One field of record i as its column takes it.
db::Valor valorDoCampo(const Mapa &m, const CampoPAD &def, const QString &campo, int i)
{
    // The sign check comes first, on the raw characters, for each conversion. Its own text becomes
    // the reason in the message, whereas a bad amount further down gets a fixed one.
    try {
        ConfereSinal(def, campo);
    } catch (const std::invalid_argument &e) {
        throw recusaCampo(i, m.coluna, e.what(), campo);
    }
    switch (m.conversao) {
    case Conversao::Codigo:
        return campo;
    case Conversao::Texto:
        return campo.trimmed();
    case Conversao::Inteiro:
        try {
            return LeInteiroCampo(def, campo);
        } catch (const std::invalid_argument &e) {
            throw recusaCampo(i, m.coluna, e.what(), campo);
        }
    case Conversao::Valor:
        try {
            return LeValorPAD(campo);
        } catch (const std::invalid_argument &) {
            throw recusaCampo(i, m.coluna, "valor inválido", campo);
        }
    }
    return {};
}

// The complement of record i: "0000" when an older layout ends before it.
QString complementoDe(const ArquivoAnterior &arquivo, const TipoCarga &k, const CampoPAD &complemento,
                      const QString &linha, int i)
{
    QString v;
    // A line that reaches the complement's first column must hold it to the end, so a field cut in
    // the middle is not taken for an older layout. If the complement filled columns 101 to 104, a
    // line of 100 characters would give "0000", while one of 102 would go to the length check with
    // 104 as the required end.
    if (linha.size() >= complemento.inicio)
        arquivo.confereTamanho(linha, i, complemento.fim());
    if (linha.size() >= complemento.fim())
        v = k.layout->corta(linha, k.campoComplemento);
    try {
        ConfereSinal(complemento, v);
    } catch (const std::invalid_argument &e) {
        throw recusaCampo(i, k.campoComplemento, e.what(), v);
    }
    // A complement that is present but blank also becomes "0000", so both cases produce the same
    // key.
    return v.trimmed().isEmpty() ? QStringLiteral("0000") : v;
}

// Record i's values in the columns' order, the scope's last.
void valoresDoRegistro(const ArquivoAnterior &arquivo, const TipoCarga &k, const ColunasCarga &c,
                       const QString &linha, int i, const db::Valores &escopo, db::Valores &valores)
{
    // The length is checked before any field is cut, since mid would silently return a shorter
    // text for a line that ends early. The minimum leaves the complement out; complementoDe checks
    // that one itself.
    arquivo.confereTamanho(linha, i, c.minimo);
    valores.clear();
    for (const Mapa &m : k.mapa) {
        const CampoPAD &def = k.layout->campo(m.campo);
        // Layout columns count from 1 and string positions from 0, so a field with inicio 1 is cut
        // from position 0.
        valores.push_back(valorDoCampo(m, def, linha.mid(def.inicio - 1, def.tamanho), i));
    }
    if (c.complemento)
        valores.emplace_back(complementoDe(arquivo, k, *c.complemento, linha, i));
    valores.insert(valores.end(), escopo.begin(), escopo.end());
}

// Every record whose key is not there yet, in one transaction that holds
// the kind's table: the keys found are those another user's load of the
// scope has committed, and both loading at once would insert the file twice.
void insereRegistros(db::Conexao &db, const ContextoCarga &ctx, const TipoCarga &k, const ArquivoAnterior &arquivo,
                     int total, ObservadorCarga *observador)
{
    const ColunasCarga c = colunasCarga(k);
    // The reservation comes before the keys are read, so the set stays true until the commit. An
    // exception from here on leaves the function without confirma, and nothing of the file is
    // kept.
    db::Transacao tx(db, db::ReservaEscrita{{k.tabela}});
    // Type first, then scope: the same order serves the two placeholders of the key query and the
    // last two columns of each row.
    const db::Valores escopo{ctx.escopo.TipoEntidade(), qint64(ctx.escopo.CodGrpEnt())};
    QSet<QString> presentes = chavesPresentes(db, k, escopo);

    db::InsercaoEmLote insere(db, k.tabela, c.colunas);
    db::Valores valores;
    arquivo.percorre([&](const QString &linha, int i) {
        valoresDoRegistro(arquivo, k, c, linha, i, escopo, valores);
        QStringList partes;
        for (int p : c.posChave)
            partes << parteChave(valores[static_cast<std::size_t>(p)]);
        const QString chave = partes.join(QChar(0x1f));
        // A key already stored is skipped, not updated: loading a corrected file again does not
        // change rows that are there. Adding each new key to the set makes the first of two
        // records with the same key win within the file too.
        if (!presentes.contains(chave)) {
            insere.adiciona(valores);
            presentes.insert(chave);
        }
        // Skipped records advance the gauge as well, so it reaches total even when no row is
        // inserted.
        if (observador)
            observador->progressoArquivo(i + 1, total);
    });
    // The batch must be finished before the commit, or rows still waiting in it would be left out
    // of the transaction.
    insere.conclui();
    tx.confirma();
}

// What the user reads of a load that failed while inserting.
ResultadoAnt falhaDaCarga(const QString &Arquivo, const std::exception_ptr &falha)
{
    const QString erro = QStringLiteral("Ocorreu erro na carga do arquivo : ") + Arquivo + QLatin1Char('\n');
    try {
        // The failure is thrown again so that the handlers can sort it by type. A database
        // condition that is recognised gets a message without the usual prefix, since that prefix
        // would blame the file; the rest keep it, followed by their own text.
        std::rethrow_exception(falha);
    } catch (const db::ErroBanco &e) {
        // A full disk or a lost server is no fault of the file: the user
        // reads what happened, and that the file itself is sound.
        if (const CondicaoBanco c = condicaoBanco(e.codigos()); c != CondicaoBanco::Desconhecida)
            return {false, mensagemCondicao(c) + QLatin1Char('\n') + QStringLiteral("A carga de ") + Arquivo +
                               QStringLiteral(" foi interrompida e nada dela foi gravado; o arquivo não tem erro e a "
                                              "carga pode ser repetida.")};
        return {false, erro + e.mensagem()};
    } catch (const ErroAplicacao &e) {
        return {false, erro + e.mensagem()};
    } catch (const std::exception &e) {
        return {false, erro + QString::fromStdString(e.what())};
    }
}

} // namespace

QString TabelaCarga(const QString &Arquivo)
{
    const auto k = tipoCarga(Arquivo);
    return k ? k->tabela : QString();
}

ResultadoAnt CARGA_ARQUIVO(db::Conexao &db, const ContextoCarga &ctx, const QString &Arquivo,
                           ObservadorCarga *observador)
{
    // Kept as a local because k refers into it for the whole load.
    const auto tipo = tipoCarga(Arquivo);
    if (!tipo)
        return {false, QStringLiteral("Ocorreu erro na carga do arquivo : ") + Arquivo +
                           QStringLiteral("\nTipo de arquivo desconhecido.")};
    const TipoCarga &k = *tipo;

    QString caminho;
    if (ResultadoAnt r = localiza(ctx, k, caminho); !r.ok)
        return r;

    // Placed after the refusals for an unknown kind and a missing file, so those leave the label
    // untouched. From here on it is cleared on return, after the last observer call.
    LegendaLimpa limpa{observador};
    if (observador)
        observador->legenda(QStringLiteral("Aguarde..importando arquivo ") + Arquivo);

    std::optional<ArquivoAnterior> arquivo;
    int total = 0;
    if (ResultadoAnt r = leArquivo(ctx, caminho, arquivo, total); !r.ok)
        return r;

    if (observador)
        observador->progressoArquivo(0, total);
    try {
        insereRegistros(db, ctx, k, *arquivo, total, observador);
    } catch (const std::exception &) {
        return falhaDaCarga(Arquivo, std::current_exception());
    }

    // Reached only after the commit, so an observer that reads the table again finds the new rows.
    // A code table announces itself by its table; the other kinds advance the files gauge.
    if (observador) {
        if (k.codigo)
            observador->tabelaCarregada(*k.codigo);
        else
            observador->arquivoConcluido();
    }
    return {};
}

} // namespace qorva::pad
