/*
 * Turns rows of named text columns into DATAPACKET XML and back, and keeps that XML in table
 * XMLFORFILES under the key made by ChaveArquivo. Loading and the existence check both go through
 * importa first, so a matching disk file replaces the stored row before the table is read. Storing
 * works the other way round: the table row is written, then a disk file of the same name is
 * renamed, because the next import would otherwise put the old file's content over the new row.
 */
#include "ArquivosXml.h"

#include "Configuracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <set>

namespace qorva::rcl {

// Reads in one forward pass. The two flags only ever turn on: ROWDATA counts once DATAPACKET has
// opened, and ROW once ROWDATA has. A packet whose ROWDATA holds no rows is valid and gives an
// empty vector, not nullopt.
std::optional<ArquivoXml> LeDataPacket(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    ArquivoXml linhas;
    bool pacote = false;
    bool dados = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("DATAPACKET"))
            pacote = true;
        else if (r.name() == QLatin1String("ROWDATA"))
            dados = pacote;
        else if (r.name() == QLatin1String("ROW") && dados) {
            LinhaArquivo l;
            // Column names are upper-cased here, so lookups must use upper case. Of two attributes
            // that differ only in case, the later one wins.
            for (const QXmlStreamAttribute &a : r.attributes())
                l[a.name().toString().toUpper()] = a.value().toString();
            linhas.push_back(std::move(l));
        }
    }
    // A parse error, such as a truncated document, also discards the rows gathered before it.
    if (r.hasError() || !pacote || !dados)
        return std::nullopt;
    return linhas;
}

// Derives the columns from the rows: they come in the order first met, and within one row in the
// map's name order. Widths start at 1. For the rows {B: "abc"} and {A: "", B: "x"} the result is B
// with width 3, then A with width 1.
QByteArray EscreveDataPacket(const ArquivoXml &linhas)
{
    std::vector<CampoArquivo> campos;
    std::set<QString> vistas;
    for (const LinhaArquivo &l : linhas)
        for (const auto &[c, v] : l)
            if (vistas.insert(c).second)
                campos.push_back({c, QStringLiteral("string"), 1});
    for (CampoArquivo &c : campos)
        for (const LinhaArquivo &l : linhas)
            if (auto it = l.find(c.nome); it != l.end())
                c.largura = std::max(c.largura, static_cast<int>(it->second.size()));
    return EscreveDataPacket(linhas, campos);
}

// The column list decides what is written: a row value under an undeclared name is dropped, and a
// declared column missing from a row simply gets no attribute.
QByteArray EscreveDataPacket(const ArquivoXml &linhas, const std::vector<CampoArquivo> &campos)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (const CampoArquivo &c : campos) {
        w.writeEmptyElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), c.nome);
        w.writeAttribute(QStringLiteral("fieldtype"), c.tipo);
        if (c.tipo == QLatin1String("string"))
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(std::max(1, c.largura)));
    }
    w.writeEndElement(); // FIELDS
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement(); // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (const LinhaArquivo &l : linhas) {
        // The attributes written next attach to this empty element, so they must come before
        // another element is started.
        w.writeEmptyElement(QStringLiteral("ROW"));
        for (const CampoArquivo &c : campos)
            if (auto it = l.find(c.nome); it != l.end())
                w.writeAttribute(c.nome, it->second);
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    w.writeEndDocument();
    return out;
}

// On Windows a name such as C:\dados\x.xml gives X.XML.
QString ChaveArquivo(const QString &nome) { return QFileInfo(QDir::fromNativeSeparators(nome)).fileName().toUpper(); }

ArquivosXml::ArquivosXml(db::Conexao &conexao, QString pasta) : db_(conexao), pasta_(std::move(pasta))
{
    // An empty folder stays empty, which arquivoEmDisco takes as "no folder"; adding the slash
    // would turn it into the root.
    if (!pasta_.isEmpty() && !pasta_.endsWith(QLatin1Char('/')))
        pasta_ += QLatin1Char('/');
}

QString ArquivosXml::arquivoEmDisco(const QString &nome) const
{
    if (pasta_.isEmpty())
        return {};
    const QString caminho = achaArquivoSemCaixa(pasta_, ChaveArquivo(nome));
    // A directory that happens to bear the name is not taken for a file.
    return QFileInfo(caminho).isFile() ? caminho : QString();
}

void ArquivosXml::gravaLinha(const QString &chave, const QByteArray &conteudo)
{
    db::Transacao t(db_);
    const long long n =
        db_.executa(db::Sql(QStringLiteral("UPDATE XMLFORFILES SET ARQUIVO = ? WHERE NOMEARQUIVO = ?"), {conteudo, chave}));
    // No row updated means the key is new. Storing the same key again therefore replaces its
    // content instead of adding a second row.
    if (n == 0)
        db_.executa(db::Sql(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?)"), {chave, conteudo}));
    t.confirma();
}

void ArquivosXml::poeDeLado(const QString &caminho, const QString &chave)
{
    const QString destino = QFileInfo(caminho).absolutePath() + QStringLiteral("/_IMPORTADO_") + chave;
    // QFile::rename does not overwrite an existing file, so the copy left by an earlier import has
    // to go first.
    if (QFileInfo::exists(destino))
        QFile::remove(destino);
    QFile::rename(caminho, destino);
}

void ArquivosXml::importa(const QString &nome)
{
    const QString caminho = arquivoEmDisco(nome);
    if (caminho.isEmpty())
        return;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray conteudo = f.readAll();
    // Closed before poeDeLado renames it, since Windows can refuse to rename an open file.
    f.close();
    const QString chave = ChaveArquivo(caminho);
    gravaLinha(chave, conteudo);
    // Moved aside only once it is stored.
    poeDeLado(caminho, chave);
}

void ArquivosXml::CARREGA_XML(ArquivoXml &destino, const QString &nome)
{
    importa(nome);
    const auto row = db_.primeiro(db::Sql(QStringLiteral("SELECT ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = ?"), {ChaveArquivo(nome)}));
    if (!row)
        return;
    // A valid packet without rows still counts as read and empties destino.
    if (auto linhas = LeDataPacket(row->bytes(0)))
        destino = std::move(*linhas);
}

bool ArquivosXml::GRAVA_ARQUIVO_XML(const QString &nome)
{
    importa(nome);
    const auto row =
        db_.primeiro(db::Sql(QStringLiteral("SELECT NOMEARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = ?"), {ChaveArquivo(nome)}));
    return row && !row->texto(0).trimmed().isEmpty();
}

void ArquivosXml::GRAVA_XML(const ArquivoXml &origem, const QString &nome)
{
    // The empty column list makes the other overload derive the columns from the rows.
    GRAVA_XML(origem, nome, {});
}

void ArquivosXml::GRAVA_XML(const ArquivoXml &origem, const QString &nome, const std::vector<CampoArquivo> &campos)
{
    const QString chave = ChaveArquivo(nome);
    gravaLinha(chave, campos.empty() ? EscreveDataPacket(origem) : EscreveDataPacket(origem, campos));
    const QString caminho = arquivoEmDisco(nome);
    if (!caminho.isEmpty())
        poeDeLado(caminho, chave);
}

void CriaArquivoPI(ArquivosXml &arquivos)
{
    if (arquivos.GRAVA_ARQUIVO_XML(kArquivoPI))
        return;
    // The columns are declared because CONTAS is empty in this row and would otherwise be stored
    // with width 1. SEQ is an i4, so its width of 0 is not written.
    arquivos.GRAVA_XML({{{QStringLiteral("SEQ"), QStringLiteral("1")},
                         {QStringLiteral("DESCRICAO"), QStringLiteral("Receitas PSF e PACS")},
                         {QStringLiteral("CONTAS"), QString()}}},
                       kArquivoPI,
                       {{QStringLiteral("SEQ"), QStringLiteral("i4"), 0},
                        {QStringLiteral("DESCRICAO"), QStringLiteral("string"), 80},
                        {QStringLiteral("CONTAS"), QStringLiteral("string"), kLarguraContas}});
}

} // namespace qorva::rcl
