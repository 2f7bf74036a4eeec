#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>

class QPainter;
class QIODevice;

// A JPEG picture: the file's bytes and its header; the pixels are decoded at
// the first drawing, at full size, and kept.
class TJPEGImage {
public:
    // Reads the whole stream into memory and, unless it is empty, its header.
    // A header libjpeg cannot read raises EJPEG "Erreur JPEG #<message number>"
    // and leaves this picture unchanged.
    void LoadFromStream(QIODevice& flux);
    void LoadFromMemory(const QByteArray& donnees);

    bool Empty() const { return donnees_.isEmpty(); }
    int Width() const { return largeur_; }
    int Height() const { return hauteur_; }
    bool Grayscale() const { return gris_; }
    bool ProgressiveEncoding() const { return progressif_; }

    // Decodes on the first call. Data damaged beyond the header gives what
    // could be decoded, the rest left white; never an error.
    const QImage& Bitmap() const;
    bool Decoded() const { return decode_; }

    // Draws at full size with its top-left corner at (x, y).
    void Draw(QPainter& painter, int x, int y) const;

    // Pictures with more pixels than this are not decoded (they draw white).
    static constexpr std::size_t PixelsMaximum = std::size_t{1} << 26;

private:
    QByteArray donnees_;
    int largeur_ = 0;
    int hauteur_ = 0;
    bool gris_ = false;
    bool progressif_ = false;
    mutable QImage image_;
    mutable bool decode_ = false;
};

// The picture object of an image control: picks the picture class from the
// file name's extension and replaces its picture only after a load succeeded.
class TPicture {
public:
    // Raises EInvalidGraphic "Extension de fichier graphique inconnue (.<ext>)",
    // EFOpenError "Impossible d'ouvrir le fichier <path>" or EJPEG; after any of
    // them the previous picture stays.
    void LoadFromFile(const QString& chemin);

    // The description a file extension is registered under ("jpg", "jpeg":
    // "Fichier image JPEG"), empty for an unknown extension. Case-insensitive.
    static QString DescriptionFormat(const QString& extension);

    const TJPEGImage* Graphic() const { return graphic_.get(); }
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    std::function<void()> OnChange;

private:
    std::shared_ptr<TJPEGImage> graphic_;
};

// An image control: draws its picture at its own size, never stretched,
// centred horizontally when Center is set; with AutoSize its height follows
// the picture's.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Center() const { return center_; }
    void SetCenter(bool v);

    int Height() const { return height(); }
    int Width() const { return width(); }

    // Where the picture's top-left corner goes in a control of this width.
    QPoint OrigineImage(int largeurControle) const;
    void draw(QPainter& painter, const QRect& zone) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ImageChangee();

    TPicture picture_;
    bool autoSize_ = false;
    bool center_ = false;
};
